/*
 * Turns a line's points into a ribbon of triangles facing the eye. The points are gathered in
 * world space with the distance covered up to each; edge() then makes the two vertices at a point,
 * and the last loop joins neighbouring pairs.
 */
#include "platform/render/StripGeometry.h"

#include "platform/render/LineRenderer.h"

namespace platform {

namespace {
Vector4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

void BuildLine(const LineRenderer& line, const Vector3& eye, std::vector<ColoredVertex>& out) {
    const int n = line.positionCount();
    if (n < 2) return;
    std::vector<Vector3> p;
    p.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) p.push_back(line.WorldPosition(i));
    if (line.loop) p.push_back(p.front());
    std::vector<float> along(p.size(), 0.0f);
    for (std::size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + glm::distance(p[i - 1], p[i]);
    // When all points coincide the length is 0; dividing by 1 instead keeps t at 0.
    const float total = along.back() > 0 ? along.back() : 1.0f;

    auto edge = [&](std::size_t i, ColoredVertex& left, ColoredVertex& right) {
        // The direction runs from the previous point to the next, clamped at the ends, so the two
        // segments meeting at a point share its vertices without a gap.
        const Vector3 tangent = p[std::min(i + 1, p.size() - 1)] - p[i > 0 ? i - 1 : 0];
        const Vector3 toEye = eye - p[i];
        Vector3 side = glm::cross(tangent, toEye);
        const float len = glm::length(side);
        // Seen straight along the line the cross product vanishes, and the X axis stands in.
        side = len > 1e-6f ? side / len : Vector3{1, 0, 0};
        const float t = along[i] / total;
        const float width = line.startWidth + (line.endWidth - line.startWidth) * t;
        const Vector4 color = glm::mix(ToVec(line.startColor), ToVec(line.endColor), t);
        const float u = line.textureMode == LineTextureMode::Tile ? along[i] : t;
        const Vector3 normal = glm::length(toEye) > 1e-6f ? glm::normalize(toEye) : Vector3{0, 1, 0};
        left = {{p[i] - side * (width * 0.5f), normal, {u, 0}}, color};
        right = {{p[i] + side * (width * 0.5f), normal, {u, 1}}, color};
    };
    ColoredVertex l0, r0, l1, r1;
    edge(0, l0, r0);
    for (std::size_t i = 1; i < p.size(); ++i) {
        edge(i, l1, r1);
        // Two triangles per segment without indices: three points give 12 vertices.
        out.insert(out.end(), {l0, r0, r1, l0, r1, l1});
        l0 = l1;
        r0 = r1;
    }
}

}  // namespace platform
