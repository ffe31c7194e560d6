#pragma once
// Triangle meshes: the procedural primitives every model is built from, and
// meshes the renderer merges from static geometry. A mesh is immutable once
// built; the GPU copy is made on first draw and keyed by id().
//
// Every primitive is centred on its object, with outward normals and UVs:
//   cube              1 x 1 x 1
//   roundedBox        built at its actual size (rounding does not scale), with
//                     its corner radius in metres
//   sphere            diameter 1
//   capsule, cylinder diameter 1, 2 tall along Y
//   cone              base disc of diameter 1 at y = -0.5, apex at y = +0.5
//   wedge             a ramp: full 1 x 1 base, vertical back face at z = -0.5,
//                     the slope rising from the front bottom edge to the back top edge
//   torus             ring of outer diameter 1 on XZ, tube 0.25 thick
//   plane             10 x 10 on XZ facing +Y
//   quad              1 x 1 on XY facing -Z (towards a camera looking +Z)
// Triangles are clockwise seen from the side their normals face (the
// left-handed world's front faces).
#include "platform/core/EnumNames.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"  // one axis-aligned box type for meshes and colliders

namespace platform {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad, RoundedBox, Cone, Wedge, Torus };
inline constexpr int kPrimitiveCount = 10;

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

class Mesh {
public:
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const Bounds& bounds() const { return bounds_; }
    // Unique for the process's life; the GPU cache keys on it.
    std::uint64_t id() const { return id_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t id_;
};

// The primitive's own extent in metres (the plane's Y and the quad's Z are 0).
Vector3 PrimitiveExtent(PrimitiveType type);

// A primitive, built once per (type, segments, and for the rounded box its
// size and radius) and shared. segments <= 0 picks the default detail;
// values are clamped to 3..64.
const Mesh& PrimitiveMesh(PrimitiveType type, int segments = 0, const Vector3& size = Vector3{1}, float radius = 0.1f);

// The segments a primitive is built with for a `segments` field (the default
// for <= 0, clamped to 3..64), or 0 for the shapes that have no round detail
// (cube, wedge, plane, quad).
int RoundSegments(PrimitiveType type, int segments);

// Whether a primitive encloses a volume (all but the plane and the quad): the
// sun's shadow pass draws only the faces of those turned towards it.
bool IsClosed(PrimitiveType type);

// Builds a mesh from the vertices and triangles of a builder; used by the
// primitives and by merges of static geometry. Fixes each triangle's winding
// to face the way its vertex normals point.
class MeshBuilder {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::unique_ptr<Mesh> Build();
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::PrimitiveType> {
    static constexpr EnumName list[] = {{0, "Cube"}, {1, "Sphere"}, {2, "Capsule"}, {3, "Cylinder"}, {4, "Plane"}, {5, "Quad"}, {6, "RoundedBox"}, {7, "Cone"}, {8, "Wedge"}, {9, "Torus"}};
};
