#pragma once
// A triangle soup in world space: what the nav-mesh is built from. The scene's
// static colliders are turned into one of these (see SceneGeometry.h); tools and
// tests can fill one by hand.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// A solid box: filled from bottom to top, so nothing is walkable inside it
// (a triangle surface alone is hollow to Recast: a closed building would have
// a walkable floor within).
struct NavMeshSolidBox {
    Vector3 center{0};
    Vector3 halfExtents{0.5f};
    Quaternion rotation{1, 0, 0, 0};

    void Bounds(Vector3& min, Vector3& max) const;
};

struct NavMeshGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle, any winding
    std::vector<NavMeshSolidBox> boxes;

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool empty() const { return triangles.empty() && boxes.empty(); }

    int AddVertex(const Vector3& p);
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // A flat rectangle at height y from (minX, minZ) to (maxX, maxZ).
    void AddQuad(float minX, float minZ, float maxX, float maxZ, float y);
    // A solid oriented box given by its centre, half extents and rotation.
    void AddBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation = Quaternion{1, 0, 0, 0});
    // An upright cylinder (capsules and spheres are approximated by these).
    void AddCylinder(const Vector3& center, float radius, float halfHeight, int sides = 12);
    // An indexed mesh transformed by `toWorld`.
    void AddMesh(const std::vector<Vector3>& points, const std::vector<int>& indices, const Matrix4& toWorld);
    void Append(const NavMeshGeometry& other);

    // World bounds of every vertex; false when empty.
    bool Bounds(Vector3& min, Vector3& max) const;
};

}  // namespace platform
