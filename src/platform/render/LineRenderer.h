#pragma once
// A line through a list of points, drawn as a camera-facing strip whose width
// runs from startWidth to endWidth, with the material's main texture
// stretched over the whole line or tiled once per world unit. Points are in
// world space, or relative to the object's transform without useWorldSpace.
#include "platform/core/EnumNames.h"
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace platform {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 1;
    float endWidth = 1;
    Color startColor;
    Color endColor;
    bool useWorldSpace = true;
    bool loop = false;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin, or drops points from the end.
    void SetPositionCount(int count);
    // Index faults throw std::out_of_range naming the line and the count.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Replaces every point (positionCount becomes points.size()).
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    const std::vector<Vector3>& GetPositions() const { return positions; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    // Point i in world space, whatever useWorldSpace says.
    Vector3 WorldPosition(int index) const;

private:
    void CheckIndex(int index) const;
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::LineTextureMode> {
    static constexpr EnumName list[] = {{0, "Stretch"}, {1, "Tile"}};
};
