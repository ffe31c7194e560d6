/*
 * Gives checked access to a line's points and turns them into world space. GetPosition and
 * SetPosition call CheckIndex before touching the vector, so WorldPosition, which goes through
 * GetPosition, throws on a bad index too. The field list at the end takes in the base Renderer's.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

// A negative count is taken as 0; cast to size_t as it is, it would ask for a huge vector.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3{0}); }

void LineRenderer::CheckIndex(int index) const {
    // With 3 points, 0 to 2 pass, while -1 and 3 throw.
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("line point " + std::to_string(index) + " of " + Engine::Describe(this) + " (it has " +
                                std::to_string(positionCount()) + ")");
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    CheckIndex(index);
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index);
    return positions[static_cast<std::size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

}  // namespace platform

using platform::LineRenderer;
MECHA_COMPONENT(LineRenderer) {
    t.Base<platform::Renderer>();
    t.Field("positions", &LineRenderer::positions);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
    t.Field("textureMode", &LineRenderer::textureMode);
}
