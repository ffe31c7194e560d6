#pragma once
// A triangle mesh: `vertices` in the object's local space and `triangles`, three
// vertex indices per triangle. Meant for static scenery (and kinematic
// bodies); on a dynamic body it collides as the convex hull of its vertices.
// A mesh with a bad index or a count not divisible by three logs one error
// naming the object and collides as nothing.
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    ColliderShape shape() const override { return ColliderShape::Mesh; }
    // Replaces the mesh (the world picks the change up at once).
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    // A box of `size` around `center`, as twelve triangles.
    void SetBox(const Vector3& size, const Vector3& center = Vector3{0});
    // A flat rectangle in the local XZ plane, `sizeX` by `sizeZ`, facing +Y.
    void SetPlane(float sizeX, float sizeZ);
    // Empty when the mesh is usable, else what is wrong with it.
    std::string Validate() const;
    // Local-space vertices transformed to the world.
    std::vector<Vector3> WorldVertices() const;
    Bounds bounds() const override;
    // Goes up with every SetMesh/SetBox/SetPlane.
    unsigned revision() const { return revision_; }

private:
    unsigned revision_ = 0;
};

}  // namespace platform
