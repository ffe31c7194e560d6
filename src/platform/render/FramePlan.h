#pragma once
// One camera's frame, prepared on the CPU before any GL call: what is in
// view (frustum culling of bounding spheres), in what order (opaque front to
// back, transparent back to front), and in which batches (instances of the
// same mesh and material drawn together), with the shadow casters of the sun's
// shadow box. The GL renderer only walks the plan; the benchmark measures it.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace platform {

class Camera;
class Material;
class Renderer;
class RenderWorld;

struct Plane {
    Vector3 normal{0, 1, 0};
    float d = 0;  // normal . p + d >= 0 inside
};

// The six planes of a view-projection (GL clip space, -w..w on each axis).
struct Frustum {
    Plane planes[6];
    static Frustum FromMatrix(const Matrix4& viewProjection);
    bool Intersects(const Vector3& center, float radius) const {
        for (const Plane& p : planes)
            if (glm::dot(p.normal, center) + p.d < -radius) return false;
        return true;
    }
};

// The renderer's view and projection: a left-handed world (Y up, +Z forward)
// taken to GL clip space.
Matrix4 ViewMatrix(const Camera& camera);
Matrix4 ProjectionMatrix(const Camera& camera, float aspect);

// One draw: `count` instances of a mesh with a material (the instances'
// model matrices are FramePlan::instances[first, first + count)), or one
// thing whose geometry is built each frame (a line, or the camera-facing
// quads of a particle system, whose material may be none: the soft dot).
struct DrawBatch {
    enum class Kind : std::uint8_t { Mesh, Line, Particles };
    Kind kind = Kind::Mesh;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const void* source = nullptr;  // the LineRenderer or ParticleSystem of a built one
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    float distance = 0;  // nearest instance (opaque) or the item itself (transparent)
    bool twoSided = false;  // shadow casters: an open shape (plane, quad) casts from both faces
};

struct FramePlan {
    Matrix4 view{1};
    Matrix4 projection{1};
    Matrix4 viewProjection{1};
    Vector3 cameraPosition{0};
    Vector3 cameraForward{0, 0, 1};

    std::vector<Matrix4> instances;      // index 0 is the identity (merged static geometry)
    std::vector<DrawBatch> opaque;       // front to back by batch
    std::vector<DrawBatch> transparent;  // back to front

    // The sun's shadow pass: casters within its box.
    bool shadows = false;
    Matrix4 shadowMatrix{1};  // world to the shadow map's clip space
    std::vector<DrawBatch> shadowCasters;

    int objects = 0;    // renderers and chunks in view
    int triangles = 0;  // of the meshes in view
    void Clear();
};

// Fills `plan` for `camera` at `aspect`, for a view `viewHeight` pixels tall:
// round shapes small on screen (or in the sun's shadow map) get coarser
// meshes, and things under half a pixel are left out of the view. Reuses the
// plan's storage.
void PrepareFrame(RenderWorld& world, const Camera& camera, float aspect, FramePlan& plan, float viewHeight = 720);

}  // namespace platform
