/*
 * Gathers shapes into one flat list of world-space vertices and indices, plus a separate list of
 * solid boxes. Each Add method appends its own vertices, shared only within that call, and offsets
 * its indices by the vertex count from before. Bounds then spans both lists.
 */
#include "platform/nav/NavMeshGeometry.h"

#include <stdexcept>
#include <string>

namespace platform {

// The index returned counts vertices, not floats: with 9 floats stored, the new vertex is number
// 3.
int NavMeshGeometry::AddVertex(const Vector3& p) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z});
    return vertexCount() - 1;
}

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const int i = AddVertex(a), j = AddVertex(b), k = AddVertex(c);
    triangles.insert(triangles.end(), {i, j, k});
}

void NavMeshGeometry::AddQuad(float minX, float minZ, float maxX, float maxZ, float y) {
    const int a = AddVertex({minX, y, minZ}), b = AddVertex({maxX, y, minZ});
    const int c = AddVertex({maxX, y, maxZ}), d = AddVertex({minX, y, maxZ});
    triangles.insert(triangles.end(), {a, b, c, a, c, d});
}

void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& h, const Quaternion& rotation) {
    // Kept whole instead of cut into triangles. The unit quaternion makes the matrix in
    // NavMeshSolidBox::Bounds a pure rotation, and positive extents keep its reach from going
    // negative.
    boxes.push_back({center, glm::abs(h), glm::normalize(rotation)});
}

void NavMeshGeometry::AddCylinder(const Vector3& center, float radius, float halfHeight, int sides) {
    if (sides < 3) sides = 3;
    const int base = vertexCount();
    for (int i = 0; i < sides; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float x = center.x + radius * std::cos(a), z = center.z + radius * std::sin(a);
        AddVertex({x, center.y - halfHeight, z});
        AddVertex({x, center.y + halfHeight, z});
    }
    const int bottom = AddVertex(center - Vector3{0, halfHeight, 0});
    const int top = AddVertex(center + Vector3{0, halfHeight, 0});
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        // Ring vertices lie in pairs, bottom then top, and `j` wraps to close the ring: with 4
        // sides, i = 3 joins the pair at base + 6 to the one at base. Each side gives two wall
        // triangles and one for each cap, so 12 sides make 26 vertices and 48 triangles.
        const int b0 = base + 2 * i, t0 = b0 + 1, b1 = base + 2 * j, t1 = b1 + 1;
        triangles.insert(triangles.end(), {b0, t0, t1, b0, t1, b1, top, t1, t0, bottom, b0, b1});
    }
}

void NavMeshGeometry::AddMesh(const std::vector<Vector3>& points, const std::vector<int>& indices, const Matrix4& toWorld) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("nav-mesh geometry: mesh index count " + std::to_string(indices.size()) +
                                    " is not a multiple of 3");
    // Must be read before the vertices go in: with 10 already stored, mesh index 2 becomes 12.
    const int base = vertexCount();
    for (const Vector3& p : points) AddVertex(Vector3(toWorld * Vector4(p, 1.0f)));
    for (int i : indices) {
        if (i < 0 || i >= static_cast<int>(points.size()))
            throw std::invalid_argument("nav-mesh geometry: mesh index " + std::to_string(i) + " out of range (" +
                                        std::to_string(points.size()) + " vertices)");
        triangles.push_back(base + i);
    }
}

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
    const int base = vertexCount();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.triangles) triangles.push_back(base + i);
    boxes.insert(boxes.end(), other.boxes.begin(), other.boxes.end());
}

void NavMeshSolidBox::Bounds(Vector3& min, Vector3& max) const {
    const glm::mat3 r = glm::mat3_cast(rotation);
    // The matrix columns are the box's axes; summing their absolute values, scaled by the extents,
    // gives the half size of the upright box around it. Extents (2, 1, 1) turned 90 degrees about
    // Y reach (1, 1, 2).
    const Vector3 reach = glm::abs(r[0]) * halfExtents.x + glm::abs(r[1]) * halfExtents.y + glm::abs(r[2]) * halfExtents.z;
    min = center - reach;
    max = center + reach;
}

bool NavMeshGeometry::Bounds(Vector3& min, Vector3& max) const {
    bool any = false;
    auto grow = [&](const Vector3& lo, const Vector3& hi) {
        // The first item replaces whatever the caller passed in; with no items, `min` and `max`
        // stay untouched.
        min = any ? glm::min(min, lo) : lo;
        max = any ? glm::max(max, hi) : hi;
        any = true;
    };
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Vector3 p{vertices[i], vertices[i + 1], vertices[i + 2]};
        grow(p, p);
    }
    for (const NavMeshSolidBox& b : boxes) {
        Vector3 lo, hi;
        b.Bounds(lo, hi);
        grow(lo, hi);
    }
    return any;
}

}  // namespace platform
