#pragma once
// Geometry built every frame for things that face the camera: a line
// renderer's strip (and particles' quads), as world-space triangles with a
// colour per vertex.
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace platform {

class LineRenderer;

struct ColoredVertex {
    Vertex vertex;
    Vector4 color;
};

// The line's strip seen from `eye`: two vertices per point, `width` across
// (startWidth to endWidth along the line's length), colours from startColor
// to endColor, u along the line (0..1 stretched, or metres with Tile), v across.
// Appends triangles to `out`.
void BuildLine(const LineRenderer& line, const Vector3& eye, std::vector<ColoredVertex>& out);

}  // namespace platform
