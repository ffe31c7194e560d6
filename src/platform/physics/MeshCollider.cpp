/*
 * Builds, checks and reports triangle meshes for collision. SetBox and SetPlane generate their
 * geometry and pass it to SetMesh, which stores it, raises the revision and tells the physics
 * world, if there is one. The world calls Validate before it hands a mesh to Bullet.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void MeshCollider::SetMesh(std::vector<Vector3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    // Part of the world's shape key, so a new mesh with the same counts as the old one still
    // forces a rebuild. It must go up before ShapeChanged compares keys.
    ++revision_;
    if (PhysicsWorld* w = gameObject() ? engine().FindSystem<PhysicsWorld>() : nullptr) w->ShapeChanged(*this);
}

void MeshCollider::SetBox(const Vector3& size, const Vector3& c) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    // For example, corner 5 (binary 101) lies at +X, -Y, +Z from `c`.
    for (int i = 0; i < 8; ++i) v.push_back(c + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    // Two triangles per face; corner bit 0 is +X, bit 1 +Y, bit 2 +Z.
    SetMesh(std::move(v), {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                           2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
}

void MeshCollider::SetPlane(float sizeX, float sizeZ) {
    const float x = sizeX * 0.5f, z = sizeZ * 0.5f;
    // The winding sets the facing: for 0, 2, 1 the edges (2x, 0, 2z) and (2x, 0, 0) have a cross
    // product along +Y.
    SetMesh({{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}}, {0, 2, 1, 0, 3, 2});
}

std::string MeshCollider::Validate() const {
    if (triangles.empty()) return "the mesh has no triangles";
    if (triangles.size() % 3 != 0)
        return "triangle index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size())
            return "triangle index " + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", outside the " +
                   std::to_string(vertices.size()) + " vertices";
    return {};
}

std::vector<Vector3> MeshCollider::WorldVertices() const {
    std::vector<Vector3> out;
    out.reserve(vertices.size());
    const Matrix4 m = transform()->localToWorldMatrix();
    // `center` is added before the matrix, so the offset turns and scales with the object.
    for (const Vector3& v : vertices) out.push_back(Vector3(m * Vector4(v + center, 1)));
    return out;
}

Bounds MeshCollider::bounds() const {
    return Bounds::Around(WorldVertices(), transform()->position());
}

MECHA_COMPONENT(MeshCollider) {
    phys::ColliderFields(t);
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
}

}  // namespace platform
