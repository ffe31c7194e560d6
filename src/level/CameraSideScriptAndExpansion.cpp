/*
 * Places an object against the camera's view and then sizes it to the gap between two walls. Start
 * does the placing at once and schedules expand, which reads the wall positions only when it runs.
 * The enum tables ahead of the class code tie scene values to the enumerators, so their numbers
 * must match the header.
 */
#include "level/CameraSideScriptAndExpansion.h"

#include "platform/core/Registry.h"

// Each choice is written in scene data as its number or its name.
template <>
struct platform::EnumNames<game::CameraSideScriptAndExpansion::ExpansionState> {
    static constexpr EnumName list[] = {{0, "NONE"}, {1, "HORIZONTAL"}, {2, "VERTICAL"}};
};
template <>
struct platform::EnumNames<game::CameraSideScriptAndExpansion::PlacementMode> {
    static constexpr EnumName list[] = {{0, "All"}, {1, "EXPAND"}, {2, "SETPOSITION"}};
};
template <>
struct platform::EnumNames<game::CameraSideScriptAndExpansion::ScreenEdge> {
    static constexpr EnumName list[] = {{0, "LEFT"},    {1, "RIGHT"},    {2, "TOP"},        {3, "BOTTOM"},
                                        {4, "TOPLEFT"}, {5, "TOPRIGHT"}, {6, "BOTTOMLEFT"}, {7, "BOTTOMRIGHT"}};
};

namespace game {

void CameraSideScriptAndExpansion::Start() {
    const platform::Vector3 p = transform()->position();
    if (!mycam) mycam = platform::Camera::main();
    if (Mode == PlacementMode::All) {
        // Half the view's height; times the aspect it gives half the width. A size of 5 at aspect
        // 2 gives h = 5 and w = 10.
        const float h = mycam->orthographicSize;
        const float w = mycam->aspect() * h;
        float x = p.x, y = p.y;
        // Edges are counted from the world origin: with w = 10 and xOffset = 1, LEFT gives x = -9
        // and RIGHT gives x = 11. LEFT, RIGHT and TOP keep the object's other coordinate.
        switch (screenEdge) {
            case ScreenEdge::LEFT: x = xOffset - w; break;
            case ScreenEdge::RIGHT: x = w + xOffset; break;
            case ScreenEdge::TOP: y = h + yOffset; break;
            case ScreenEdge::BOTTOM: x = p.x + xOffset; y = yOffset - h; break;
            case ScreenEdge::TOPLEFT: x = xOffset - w; y = h + yOffset; break;
            case ScreenEdge::TOPRIGHT: x = w + xOffset; y = h + yOffset; break;
            case ScreenEdge::BOTTOMLEFT: x = xOffset - w; y = yOffset - h; break;
            case ScreenEdge::BOTTOMRIGHT: x = w + xOffset; y = yOffset - h; break;
        }
        transform()->SetPosition({x, y, p.z});
    }
    // The method is found by name, so this string and the Op name registered below must change
    // together.
    Invoke("expand", 0.1f);
}

// For walls 10 apart, HORIZONTAL sets x to 10.85, or 11.5 for a shadow, and VERTICAL sets y to 10
// or 11.5. The other axes keep their scale. Both walls must be set even with NONE, since the
// distance is taken first.
void CameraSideScriptAndExpansion::expand() {
    const float span = glm::distance(walltoporright->position(), wallbottomorleft->position());
    platform::Vector3 scale = transform()->localScale();
    if (myExpansion == ExpansionState::HORIZONTAL) scale.x = span + (isShadow ? 1.5f : 0.85f);
    else if (myExpansion == ExpansionState::VERTICAL) scale.y = isShadow ? span + 1.5f : span;
    else return;
    transform()->SetLocalScale(scale);
}

MECHA_COMPONENT(CameraSideScriptAndExpansion) {
    using C = CameraSideScriptAndExpansion;
    t.Field("myExpansion", &C::myExpansion);
    t.Field("Mode", &C::Mode);
    t.Field("walltoporright", &C::walltoporright);
    t.Field("wallbottomorleft", &C::wallbottomorleft);
    t.Field("screenEdge", &C::screenEdge);
    t.Field("yOffset", &C::yOffset);
    t.Field("xOffset", &C::xOffset);
    t.Field("mycam", &C::mycam);
    t.Field("isShadow", &C::isShadow);
    t.Field("useAspectRatio", &C::useAspectRatio);
    t.Op("expand", &C::expand);
}

}  // namespace game
