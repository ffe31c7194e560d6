#include "level/CameraSideScriptAndExpansion.h"

#include <array>
#include <string>

#include "platform/core/Registry.h"

namespace game {

namespace {

// Reads a choice written as its number or its name; names[i] is the name of
// value i.
template <class E, std::size_t N>
void ReadChoice(const platform::json& j, E& out, platform::ReadContext& ctx, const std::array<const char*, N>& names) {
    std::string list;
    for (std::size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::to_string(i) + " " + names[i];
    if (j.is_string()) {
        for (std::size_t i = 0; i < N; ++i)
            if (j.get<std::string>() == names[i]) {
                out = static_cast<E>(i);
                return;
            }
        throw platform::FieldError("expected one of " + list + "; got " + j.dump());
    }
    int number = 0;
    platform::FieldCodec<int>::Read(j, number, ctx);
    if (number < 0 || number >= static_cast<int>(N))
        throw platform::FieldError("expected one of " + list + "; got " + j.dump());
    out = static_cast<E>(number);
}

constexpr std::array<const char*, 3> kExpansionNames{"NONE", "HORIZONTAL", "VERTICAL"};
constexpr std::array<const char*, 3> kModeNames{"All", "EXPAND", "SETPOSITION"};
constexpr std::array<const char*, 8> kEdgeNames{"LEFT",    "RIGHT",    "TOP",        "BOTTOM",
                                                "TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT"};

}  // namespace

void CameraSideScriptAndExpansion::Start() {
    const platform::Vector3 p = transform()->position();
    if (!mycam) mycam = platform::Camera::main();
    if (Mode == PlacementMode::All) {
        const float h = mycam->orthographicSize;
        const float w = mycam->aspect() * h;
        float x = p.x, y = p.y;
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
    Invoke("expand", 0.1f);
}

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

namespace platform {

using Side = game::CameraSideScriptAndExpansion;

void FieldCodec<Side::ExpansionState>::Read(const json& j, Side::ExpansionState& out, ReadContext& ctx) {
    game::ReadChoice(j, out, ctx, game::kExpansionNames);
}

void FieldCodec<Side::PlacementMode>::Read(const json& j, Side::PlacementMode& out, ReadContext& ctx) {
    game::ReadChoice(j, out, ctx, game::kModeNames);
}

void FieldCodec<Side::ScreenEdge>::Read(const json& j, Side::ScreenEdge& out, ReadContext& ctx) {
    game::ReadChoice(j, out, ctx, game::kEdgeNames);
}

}  // namespace platform
