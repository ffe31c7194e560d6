/*
 * Builds the primitive shapes as triangle meshes and keeps them for reuse. PrimitiveMesh looks a
 * shape up by its key and on a miss calls BuildPrimitive, which lays out vertices in a
 * MeshBuilder. The helpers need not care about winding or collapsed cells, because
 * MeshBuilder::Build turns triangles to match their normals and drops those without area. The Mesh
 * constructor then takes over the arrays, measures the bounds and assigns an id. PrimitiveExtent,
 * RoundSegments and IsClosed describe the same shapes and have to change with BuildPrimitive.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kDefaultSegments = 24;
constexpr float kTorusTube = 0.125f;  // tube radius of the unit torus

// Atomic, so meshes made on different threads still get different ids.
std::atomic<std::uint64_t> nextMeshId{1};

struct SurfacePoint {
    Vector3 position;
    Vector3 normal;
};

// A (cols x rows) grid over s, t in 0..1 mapped onto a surface; UVs follow s, t.
void Surface(MeshBuilder& b, int cols, int rows, const std::function<SurfacePoint(float s, float t)>& at,
             Vector2 uvScale = {1, 1}) {
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            const float s = static_cast<float>(c) / cols, t = static_cast<float>(r) / rows;
            const SurfacePoint p = at(s, t);
            b.Add(p.position, p.normal, {s * uvScale.x, t * uvScale.y});
        }
    // A row has one vertex more than it has cells. On a closed surface the last column repeats the
    // first one's position, so u can reach 1 at the seam. A 24 x 12 sphere grid has 25 x 13 = 325
    // vertices.
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const std::uint32_t i = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            b.Quad(i, i + 1, i + stride + 1, i + stride);
        }
}

// A flat disc cap at height y facing `up` (+1 or -1).
void Disc(MeshBuilder& b, int segments, float y, float radius, float up) {
    const std::uint32_t centre = b.Add({0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    // The rim's last vertex repeats the first, so the fan below can use i + 1 without wrapping
    // round.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * i / segments;
        b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, {0, up, 0},
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(centre, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i) + 1);
}

// The six faces of a box of half-size `half`, each a grid of `seg` x `seg`;
// `shape` may move each point (the rounded box pulls its edges in).
void BoxFaces(MeshBuilder& b, int seg, const std::function<SurfacePoint(const Vector3& onCube, const Vector3& faceNormal)>& shape) {
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
            const Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            // Both signs share u and v, so one of the two grids winds the wrong way until Build
            // turns it by n. The points passed to shape lie on a cube from -0.5 to 0.5; scaling is
            // left to shape.
            Surface(b, seg, seg, [&](float s, float t) { return shape(n * 0.5f + u * (s - 0.5f) + v * (t - 0.5f), n); });
        }
}

// s goes round the Y axis and t from the bottom pole to the top: (0, 0.5) gives (1, 0, 0), and t =
// 1 gives (0, 1, 0). The result has length 1, so callers use it as the normal and half of it as
// the position.
Vector3 SpherePoint(float s, float t) {
    const float lon = s * 2 * kPi, lat = (t - 0.5f) * kPi;
    return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

std::unique_ptr<Mesh> BuildPrimitive(PrimitiveType type, int seg, const Vector3& size, float radius) {
    MeshBuilder b;
    switch (type) {
        case PrimitiveType::Cube:
            BoxFaces(b, 1, [](const Vector3& p, const Vector3& n) { return SurfacePoint{p, n}; });
            break;
        case PrimitiveType::RoundedBox: {
            // Each point of a subdivided cube at full size is pulled onto the
            // rounded shape: clamp into the inner box, push out by the radius.
            const Vector3 half = glm::max(size, Vector3{1e-4f}) * 0.5f;
            // A radius above the smallest half side would make inner negative there and turn the
            // clamp's limits round.
            const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
            const Vector3 inner = half - Vector3{r};
            // At least 2 cells, because with 1 a face would have only its corners, which are all
            // pulled in.
            const int faceSeg = std::max(2, seg / 4);
            BoxFaces(b, faceSeg, [&](const Vector3& p, const Vector3& faceNormal) {
                const Vector3 full = p * size;
                // For size 2 and radius 0.25, inner is 0.75. A face centre (1, 0, 0) has core
                // (0.75, 0, 0) and stays where it is; the corner (1, 1, 1) has core 0.75 on each
                // axis and moves in to about 0.894.
                const Vector3 core = glm::clamp(full, -inner, inner);
                const Vector3 d = full - core;
                const float len = glm::length(d);
                // With radius 0, d vanishes and has no direction, so the face's own normal is used
                // and the box stays sharp.
                const Vector3 n = len > 1e-6f ? d / len : faceNormal;
                return SurfacePoint{core + n * r, n};
            });
            break;
        }
        case PrimitiveType::Sphere:
            Surface(b, seg, seg / 2, [](float s, float t) {
                const Vector3 p = SpherePoint(s, t);
                return SurfacePoint{p * 0.5f, p};
            });
            break;
        case PrimitiveType::Capsule: {
            // Two hemispheres 1 apart joined by the side; t in 0..1 runs bottom to top.
            const int half = std::max(2, seg / 4);
            // Halving t keeps to the lower hemisphere, pole to equator; the last part starts at
            // 0.5 for the upper one.
            Surface(b, seg, half, [](float s, float t) {
                const Vector3 p = SpherePoint(s, t * 0.5f);
                return SurfacePoint{p * 0.5f - Vector3{0, 0.5f, 0}, p};
            });
            Surface(b, seg, 1, [](float s, float t) {
                const Vector3 p = SpherePoint(s, 0.5f);
                return SurfacePoint{p * 0.5f + Vector3{0, t - 0.5f, 0}, p};
            });
            Surface(b, seg, half, [](float s, float t) {
                const Vector3 p = SpherePoint(s, 0.5f + t * 0.5f);
                return SurfacePoint{p * 0.5f + Vector3{0, 0.5f, 0}, p};
            });
            break;
        }
        case PrimitiveType::Cylinder:
            Surface(b, seg, 1, [](float s, float t) {
                const Vector3 p = SpherePoint(s, 0.5f);
                return SurfacePoint{p * 0.5f + Vector3{0, 2 * t - 1, 0}, p};
            });
            Disc(b, seg, 1, 0.5f, 1);
            Disc(b, seg, -1, 0.5f, -1);
            break;
        case PrimitiveType::Cone: {
            // The side's normals lean up by the slope (radius 0.5 over height 1).
            const float lean = 0.5f / std::sqrt(1.25f), out = 1 / std::sqrt(1.25f);
            // The points of the top row all meet at the apex but keep separate normals; the
            // triangle between two of them has no area and is dropped in Build.
            Surface(b, seg, 1, [&](float s, float t) {
                const Vector3 ring = SpherePoint(s, 0.5f);
                return SurfacePoint{ring * (0.5f * (1 - t)) + Vector3{0, t - 0.5f, 0},
                                    glm::normalize(ring * out + Vector3{0, lean, 0})};
            });
            Disc(b, seg, -0.5f, 0.5f, -1);
            break;
        }
        case PrimitiveType::Wedge: {
            const Vector3 slope = glm::normalize(Vector3{0, 1, 1});
            auto quad = [&](Vector3 a, Vector3 c, Vector3 d, Vector3 e, Vector3 n) {
                b.Quad(b.Add(a, n, {0, 0}), b.Add(c, n, {1, 0}), b.Add(d, n, {1, 1}), b.Add(e, n, {0, 1}));
            };
            quad({-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0, -1, 0});
            quad({-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0, 0, -1});
            quad({-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, slope);
            for (float x : {-0.5f, 0.5f}) {
                const Vector3 n{x * 2, 0, 0};
                b.Triangle(b.Add({x, -0.5f, -0.5f}, n, {0, 0}), b.Add({x, -0.5f, 0.5f}, n, {1, 0}),
                           b.Add({x, 0.5f, -0.5f}, n, {0, 1}));
            }
            break;
        }
        case PrimitiveType::Torus: {
            // Ring radius 0.375 plus tube 0.125 puts the outer edge at 0.5, so the torus is 1
            // wide.
            const float ring = 0.5f - kTorusTube;
            Surface(b, seg, std::max(3, seg / 2), [&](float s, float t) {
                const Vector3 dir = SpherePoint(s, 0.5f);
                const float a = t * 2 * kPi;
                const Vector3 n = dir * std::cos(a) + Vector3{0, std::sin(a), 0};
                return SurfacePoint{dir * ring + n * kTorusTube, n};
            });
            break;
        }
        case PrimitiveType::Plane:
            Surface(b, 1, 1, [](float s, float t) { return SurfacePoint{{(s - 0.5f) * 10, 0, (t - 0.5f) * 10}, {0, 1, 0}}; });
            break;
        case PrimitiveType::Quad:
            Surface(b, 1, 1, [](float s, float t) { return SurfacePoint{{s - 0.5f, t - 0.5f, 0}, {0, 0, -1}}; });
            break;
    }
    return b.Build();
}

}  // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextMeshId++) {
    // front() needs a vertex, so an empty mesh keeps its default bounds. Otherwise the box starts
    // from a real vertex, which keeps the origin out of it when the mesh lies elsewhere.
    if (vertices_.empty()) return;
    bounds_.min = bounds_.max = vertices_.front().position;
    for (const Vertex& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

std::unique_ptr<Mesh> MeshBuilder::Build() {
    // Drop triangles of no area (the poles of a sphere grid) and turn each
    // remaining one to face along its vertices' normals.
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    // Written as i + 2 so that an empty list ends at once and one or two leftover indices are
    // ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], bb = indices[i + 1], c = indices[i + 2];
        const Vector3 face = glm::cross(vertices[bb].position - vertices[a].position,
                                        vertices[c].position - vertices[a].position);
        // The cross product's length is twice the area, so this drops areas under about 5e-8.
        if (glm::dot(face, face) < 1e-14f) continue;
        const Vector3 n = vertices[a].normal + vertices[bb].normal + vertices[c].normal;
        if (glm::dot(face, n) < 0) std::swap(bb, c);
        kept.insert(kept.end(), {a, bb, c});
    }
    // The vertices are moved out, so a builder is good for one Build only.
    return std::make_unique<Mesh>(std::move(vertices), std::move(kept));
}

// Full size of each unit shape along X, Y and Z; a RoundedBox reports 1 whatever size it was built
// with.
Vector3 PrimitiveExtent(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder: return {1, 2, 1};
        case PrimitiveType::Torus: return {1, 2 * kTorusTube, 1};
        case PrimitiveType::Plane: return {10, 0, 10};
        case PrimitiveType::Quad: return {1, 1, 0};
        default: return {1, 1, 1};
    }
}

// 0 stands for shapes without round parts. The rest must match the clamp in PrimitiveMesh: 0 gives
// 24, 2 gives 3, 100 gives 64.
int RoundSegments(PrimitiveType type, int segments) {
    switch (type) {
        case PrimitiveType::Cube:
        case PrimitiveType::Wedge:
        case PrimitiveType::Plane:
        case PrimitiveType::Quad: return 0;
        default: return segments <= 0 ? kDefaultSegments : std::clamp(segments, 3, 64);
    }
}

bool IsClosed(PrimitiveType type) { return type != PrimitiveType::Plane && type != PrimitiveType::Quad; }

const Mesh& PrimitiveMesh(PrimitiveType type, int segments, const Vector3& size, float radius) {
    using Key = std::tuple<int, int, float, float, float, float>;
    static std::map<Key, std::unique_ptr<Mesh>> cache;
    const int seg = segments <= 0 ? kDefaultSegments : std::clamp(segments, 3, 64);
    Key key{static_cast<int>(type), seg, 0.f, 0.f, 0.f, 0.f};
    // Only the rounded box depends on size and radius; the other types leave zeros in the key, so
    // calls with different sizes share one mesh.
    if (type == PrimitiveType::RoundedBox) key = {static_cast<int>(type), seg, size.x, size.y, size.z, radius};
    auto& slot = cache[key];
    if (!slot) slot = BuildPrimitive(type, seg, size, radius);
    // The static map owns the mesh and drops nothing, so the reference stays valid until the
    // program ends.
    return *slot;
}

}  // namespace platform
