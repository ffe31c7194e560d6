#include "platform/render/FramePlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/WorldMatrix.h"

namespace platform {

namespace {

constexpr int kShadowMapSize = 2048;  // texels on a side; the GL renderer makes it this size

// A visible mesh before batching.
struct Candidate {
    const Mesh* mesh;
    const Material* material;
    const Matrix4* matrix;  // the renderer's own, kept while it stands still
    std::uint32_t group;  // RenderWorld::GroupOf its mesh and material
    float distance;
    bool twoSided;  // shadow casters
};

constexpr std::uint32_t kNoBatch = ~0u;

// Things whose bounding radius covers less than this many pixels are not drawn.
constexpr float kSmallestPixels = 0.5f;
// How far a coarser mesh's outline may stray from the round shape: pixels on
// screen, texels in the sun's shadow map.
constexpr float kViewError = 0.5f;
constexpr float kShadowError = 1.0f;

// Pixels a radius covers on screen at a depth along the camera's view.
struct ScreenScale {
    bool orthographic = false;
    float pixelsPerMetre = 1;  // orthographic: everywhere; perspective: at a depth of 1 m
    float PixelsAt(float radius, float depth) const {
        return orthographic ? radius * pixelsPerMetre : radius * pixelsPerMetre / depth;
    }
};

// Finds a renderer's mesh and its coarser ones again after its filter changed.
void RefreshShape(const MeshFilter& filter, RenderWorld::ShapeCache& shape, RenderWorld& world) {
    shape.type = filter.mesh;
    shape.size = filter.size;
    shape.radius = filter.radius;
    shape.segments = filter.segments;
    const Mesh& full = filter.sharedMesh();
    shape.scale = filter.meshScale();
    shape.reach = glm::length(full.bounds().extents());
    shape.centred = full.bounds().center() == Vector3{0};
    shape.open = !IsClosed(filter.mesh);
    shape.material = nullptr;
    shape.roundShare = 1;
    if (filter.mesh == PrimitiveType::RoundedBox) {
        // Only its corners are round: their radius sets the detail needed.
        const Vector3 half = glm::max(filter.size == Vector3{0} ? Vector3{1} : filter.size, Vector3{1e-4f}) * 0.5f;
        const float corner = std::clamp(filter.radius, 0.0f, std::min({half.x, half.y, half.z}));
        shape.roundShare = shape.reach > 0 ? corner / shape.reach : 0;
    }
    shape.details = &world.DetailsOf(filter);
    for (int i = 0; i < shape.details->levels; ++i) shape.meshGroup[i] = world.GroupOf(shape.details->mesh[i], nullptr);
    shape.mesh = &full;
}

// The view's and the sun's box's planes side by side, for a first test of
// every renderer's sphere without branches (whether a sphere is in view is
// as good as random from one renderer to the next). It may let through a
// sphere that only grazes a plane; the full test follows for those.
class SpherePrefilter {
public:
    SpherePrefilter(const Frustum& view, const Frustum* shadowBox) {
        for (int i = 0; i < 6; ++i) {
            Set(i, view.planes[i]);
            // Without a shadow box: planes nothing is outside of.
            Set(6 + i, shadowBox ? shadowBox->planes[i] : Plane{Vector3{0}, std::numeric_limits<float>::max()});
        }
        shadows_ = shadowBox != nullptr;
    }
    bool MayMeet(const Vector3& centre, float radius) const {
        float distance[12];
        for (int i = 0; i < 12; ++i) distance[i] = x_[i] * centre.x + y_[i] * centre.y + z_[i] * centre.z + d_[i];
        float inView = distance[0], inBox = distance[6];
        for (int i = 1; i < 6; ++i) {
            inView = std::min(inView, distance[i]);
            inBox = std::min(inBox, distance[6 + i]);
        }
        const float reach = -(radius * 1.0001f + 1e-4f);
        return (inView >= reach) | (shadows_ & (inBox >= reach));
    }

private:
    void Set(int i, const Plane& p) {
        x_[i] = p.normal.x;
        y_[i] = p.normal.y;
        z_[i] = p.normal.z;
        d_[i] = p.d;
    }
    float x_[12], y_[12], z_[12], d_[12];
    bool shadows_ = false;
};

// Asks for the cache lines of `size` bytes at `at` before they are read.
void Prefetch(const void* at, std::size_t size) {
    const auto* p = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(p + offset);
}

// The coarsest level that still follows a shape of `size` (its bounding
// radius in allowed errors).
int PickLevel(const RenderWorld::DetailSet& details, float size) {
    for (int i = details.levels - 1; i > 0; --i)
        if (size <= details.reachInErrors[i]) return i;
    return 0;
}

// Per-thread scratch, kept between frames so that preparing allocates nothing.
struct Scratch {
    std::vector<Candidate> opaque, transparent, casters, sorted;
    std::vector<std::uint32_t> closer;  // renderers to look at closely this frame
    std::vector<std::uint32_t> batchOfGroup;  // by group: its batch this call, or kNoBatch
    std::vector<std::uint32_t> fill;          // by batch: the next free place in `sorted`
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

// Groups `items` into batches of one mesh and material (a counting sort by
// group, in linear time), each at its nearest item's distance, and leaves
// the items in batch order in s.sorted. `first` counts within s.sorted here;
// Gather makes it an index into the plan's instances.
void Batch(const std::vector<Candidate>& items, std::vector<DrawBatch>& out, Scratch& s) {
    const std::size_t from = out.size();
    for (const Candidate& c : items) {
        if (c.group >= s.batchOfGroup.size()) s.batchOfGroup.resize(c.group + 1, kNoBatch);
        std::uint32_t& b = s.batchOfGroup[c.group];
        if (b == kNoBatch) {
            b = static_cast<std::uint32_t>(out.size() - from);
            DrawBatch batch;
            batch.mesh = c.mesh;
            batch.material = c.material;
            batch.distance = c.distance;
            batch.twoSided = c.twoSided;
            out.push_back(batch);
        }
        DrawBatch& batch = out[from + b];
        ++batch.count;
        batch.distance = std::min(batch.distance, c.distance);
    }
    s.fill.clear();
    std::uint32_t at = 0;
    for (std::size_t i = from; i < out.size(); ++i) {
        out[i].first = at;
        s.fill.push_back(at);
        at += out[i].count;
    }
    s.sorted.resize(items.size());
    for (const Candidate& c : items) s.sorted[s.fill[s.batchOfGroup[c.group]]++] = c;
    for (const Candidate& c : items) s.batchOfGroup[c.group] = kNoBatch;
}

// Moves the batched candidates' matrices into batch order at the end of `instances`.
void Gather(const std::vector<Candidate>& items, std::vector<DrawBatch>& batches, std::size_t fromBatch,
            std::vector<Matrix4>& instances) {
    const auto base = static_cast<std::uint32_t>(instances.size());
    for (const Candidate& c : items) instances.push_back(*c.matrix);
    for (std::size_t i = fromBatch; i < batches.size(); ++i) batches[i].first += base;
}

}  // namespace

Frustum Frustum::FromMatrix(const Matrix4& m) {
    // Rows of the matrix (glm is column-major).
    const Vector4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]},
        r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    const Vector4 eq[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vector3(eq[i]));
        f.planes[i].normal = Vector3(eq[i]) / len;
        f.planes[i].d = eq[i].w / len;
    }
    return f;
}

Matrix4 ViewMatrix(const Camera& camera) {
    const Transform& t = *camera.transform();
    // Rotation and position only: a camera's scale does not stretch the view.
    return glm::inverse(glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

Matrix4 ProjectionMatrix(const Camera& camera, float aspect) {
    const float n = std::max(camera.nearClipPlane, 1e-3f), f = std::max(camera.farClipPlane, n + 1e-3f);
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad, aspect, n, f);
}

void FramePlan::Clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    shadowCasters.clear();
    shadows = false;
    objects = 0;
    triangles = 0;
}

void PrepareFrame(RenderWorld& world, const Camera& camera, float aspect, FramePlan& plan, float viewHeight) {
    plan.Clear();
    plan.view = ViewMatrix(camera);
    plan.projection = ProjectionMatrix(camera, aspect);
    plan.viewProjection = plan.projection * plan.view;
    plan.cameraPosition = camera.transform()->position();
    plan.cameraForward = camera.transform()->forward();
    const Frustum view = Frustum::FromMatrix(plan.viewProjection);
    const int mask = camera.cullingMask;
    ScreenScale sizeOnScreen;
    sizeOnScreen.orthographic = camera.orthographic;
    sizeOnScreen.pixelsPerMetre =
        camera.orthographic ? viewHeight / (2 * std::max(camera.orthographicSize, 1e-4f))
                            : viewHeight / (2 * std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad / 2));

    // The sun's shadow box: a cube in front of the camera, seen along the sun.
    const RenderSettings* settings = world.settings();
    const Light* sun = world.sun();
    Frustum shadowBox;
    float shadowTexelsPerMetre = 0;
    if (sun && sun->shadows && !camera.targetTexture) {
        const float reach = settings ? settings->shadowDistance : RenderSettings{}.shadowDistance;
        const float r = reach * 0.5f;
        Vector3 centre = plan.cameraPosition + plan.cameraForward * r;
        const Vector3 dir = glm::normalize(sun->transform()->forward());
        const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        Matrix4 lightView = glm::lookAtLH(Vector3{0}, dir, up);
        // Whole texels only, so the shadows' edges do not crawl as the camera moves.
        const float texel = 2 * r / kShadowMapSize;
        shadowTexelsPerMetre = 1 / (texel * kShadowError);
        Vector3 inLight = Vector3(lightView * Vector4(centre, 1));
        inLight.x = std::floor(inLight.x / texel) * texel;
        inLight.y = std::floor(inLight.y / texel) * texel;
        centre = Vector3(glm::inverse(lightView) * Vector4(inLight, 1));
        const float depth = r * 4;  // casters behind the box (tall buildings) still count
        lightView = glm::lookAtLH(centre - dir * depth * 0.5f, centre, up);
        plan.shadowMatrix = glm::orthoLH_NO(-r, r, -r, r, 0.0f, depth) * lightView;
        plan.shadows = true;
        shadowBox = Frustum::FromMatrix(plan.shadowMatrix);
    }

    Scratch& s = scratch();
    s.opaque.clear();
    s.transparent.clear();
    s.casters.clear();
    world.BeginFrame();
    const std::vector<RenderWorld::Entry>& entries = world.renderers();
    std::vector<RenderWorld::CullRecord>& records = world.cullRecords();
    // Most things stand still: while its record holds, the sphere alone
    // tells whether a renderer can be seen or cast a shadow. The rest are
    // looked at closely below.
    const std::size_t count = records.size();
    s.closer.resize(count);
    std::size_t closer = 0;
    const SpherePrefilter prefilter(view, plan.shadows ? &shadowBox : nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        const RenderWorld::CullRecord& record = records[i];
        s.closer[closer] = static_cast<std::uint32_t>(i);
        closer += !record.Holds() | prefilter.MayMeet(record.centre, record.radius);
    }
    for (std::size_t k = 0; k < closer; ++k) {
        // What the next ones need is spread over the heap: ask for it early,
        // their entries first, then their renderers, then what those point at.
        if (k + 8 < closer) Prefetch(&entries[s.closer[k + 8]], sizeof(RenderWorld::Entry));
        if (k + 4 < closer) Prefetch(entries[s.closer[k + 4]].renderer, sizeof(Renderer));
        if (k + 2 < closer) {
            const Renderer& ahead = *entries[s.closer[k + 2]].renderer;
            Prefetch(&ahead.gameObject()->layer, sizeof(int));
            Prefetch(ahead.sharedMaterials.data(), sizeof(Ref<Material>));
        }
        const std::size_t i = s.closer[k];
        RenderWorld::CullRecord& record = records[i];
        const RenderWorld::Entry& e = entries[i];
        const Renderer& r = *e.renderer;
        const Material* material = r.sharedMaterial();
        if (e.line) {
            const auto& line = static_cast<const LineRenderer&>(r);
            if (!(mask & (1 << r.gameObject()->layer)) || line.positionCount() < 2 || !material) continue;
            // Lines are short-lived and few: drawn as one item at their first point.
            DrawBatch b;
            b.kind = DrawBatch::Kind::Line;
            b.material = material;
            b.source = &line;
            b.distance = glm::distance(plan.cameraPosition, line.WorldPosition(0));
            (material->transparent() ? plan.transparent : plan.opaque).push_back(b);
            ++plan.objects;
            continue;
        }
        // A record that holds keeps its filter (it hears when that goes away).
        const MeshFilter* filter = record.Holds() ? record.filter : RenderWorld::FilterOf(e);
        if (!filter) continue;
        RenderWorld::ShapeCache& shape = e.shape;
        if (!shape.mesh || shape.type != filter->mesh || shape.size != filter->size || shape.radius != filter->radius ||
            shape.segments != filter->segments)
            RefreshShape(*filter, shape, world);
        Transform& t = *r.transform();
        const Vector3 scale = shape.scale;
        auto worldMatrix = [&] {
            Matrix4 m = WorldMatrix(t);
            m[0] *= scale.x;
            m[1] *= scale.y;
            m[2] *= scale.z;
            return m;
        };
        if (!record.Holds() || record.filter != filter) {
            // A root object's centred mesh is culled from its place and scale
            // alone; its matrix is made only when it is drawn.
            if (shape.centred && !t.parent()) {
                const Vector3 stretch = glm::abs(t.localScale() * scale);
                record.centre = t.localPosition();
                record.radius = shape.reach * std::max({stretch.x, stretch.y, stretch.z});
                e.matrixKnown = false;
            } else {
                e.matrix = worldMatrix();
                e.matrixKnown = true;
                record.centre = Vector3(e.matrix * Vector4(shape.mesh->bounds().center(), 1));
                record.radius = shape.reach * MaxScale(e.matrix);
            }
            record.filter = filter;
            record.type = filter->mesh;
            record.size = filter->size;
            record.shapeRadius = filter->radius;
            record.segments = filter->segments;
            t.WatchMoves(&world.moves());
        }
        if (!material || !(mask & (1 << r.gameObject()->layer))) continue;
        if (shape.material != material) {
            shape.material = material;
            for (int l = 0; l < shape.details->levels; ++l) shape.group[l] = world.GroupOf(shape.details->mesh[l], material);
        }
        const Vector3 centre = record.centre;
        const float radius = record.radius;
        bool inView = view.Intersects(centre, radius);
        // Its size on screen: things smaller than half a pixel are not drawn.
        float pixels = 0;
        if (inView) {
            const float depth = glm::dot(centre - plan.cameraPosition, plan.cameraForward);
            pixels = depth > radius || sizeOnScreen.orthographic ? sizeOnScreen.PixelsAt(radius, depth)
                                                                 : std::numeric_limits<float>::max();
            inView = pixels >= kSmallestPixels;
        }
        const bool casts = plan.shadows && r.castShadows && !material->transparent() &&
                           shadowBox.Intersects(centre, radius);
        if (!inView && !casts) continue;
        if (!e.matrixKnown) {
            e.matrix = worldMatrix();
            e.matrixKnown = true;
        }
        const Matrix4* m = &e.matrix;
        const float distance = glm::distance(plan.cameraPosition, centre);
        if (inView) {
            const int level = PickLevel(*shape.details, pixels * shape.roundShare / kViewError);
            const Mesh* mesh = shape.details->mesh[level];
            (material->transparent() ? s.transparent : s.opaque)
                .push_back({mesh, material, m, shape.group[level], distance, false});
            ++plan.objects;
            plan.triangles += mesh->triangleCount();
        }
        // Shadow casters are batched by mesh alone: the depth pass ignores materials.
        if (casts) {
            const int level = PickLevel(*shape.details, radius * shape.roundShare * shadowTexelsPerMetre);
            s.casters.push_back({shape.details->mesh[level], nullptr, m, shape.meshGroup[level], distance, shape.open});
        }
    }

    // Particle systems: one item each at the centre of their particles' sphere,
    // sorted among the other transparent things.
    for (const ParticleSystem* ps : world.particleSystems()) {
        if (ps->particles().empty() || !(mask & (1 << ps->gameObject()->layer))) continue;
        Vector3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
        float size = 0;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            lo = glm::min(lo, p.position);
            hi = glm::max(hi, p.position);
            size = std::max(size, p.size);
        }
        Vector3 centre = (lo + hi) * 0.5f;
        float radius = glm::length(hi - lo) * 0.5f;
        if (!ps->IsWorldSpace()) {
            const Matrix4 m = WorldMatrix(*ps->transform());
            centre = Vector3(m * Vector4(centre, 1));
            radius *= MaxScale(m);
        }
        radius += size;
        if (!view.Intersects(centre, radius)) continue;
        DrawBatch b;
        b.kind = DrawBatch::Kind::Particles;
        b.material = ps->material.get();
        b.source = ps;
        b.count = static_cast<std::uint32_t>(ps->particles().size());
        b.distance = glm::distance(plan.cameraPosition, centre);
        plan.transparent.push_back(b);
        ++plan.objects;
        plan.triangles += 2 * ps->particleCount();
    }

    // Index 0: the identity, for merged static geometry.
    plan.instances.push_back(Matrix4(1));
    for (const StaticChunk& chunk : world.staticChunks()) {
        if (!view.Intersects(chunk.center, chunk.radius)) continue;
        DrawBatch b;
        b.mesh = chunk.mesh.get();
        b.material = chunk.material;
        b.first = 0;
        b.count = 1;
        b.distance = std::max(0.0f, glm::distance(plan.cameraPosition, chunk.center) - chunk.radius);
        (chunk.material->transparent() ? plan.transparent : plan.opaque).push_back(b);
        ++plan.objects;
        plan.triangles += chunk.mesh->triangleCount();
    }
    if (plan.shadows)
        for (const StaticChunk& chunk : world.staticShadowChunks()) {
            if (!shadowBox.Intersects(chunk.center, chunk.radius)) continue;
            DrawBatch b;
            b.mesh = chunk.mesh.get();
            b.first = 0;
            b.count = 1;
            b.twoSided = chunk.twoSided;
            plan.shadowCasters.push_back(b);
        }

    std::size_t from = plan.opaque.size();
    Batch(s.opaque, plan.opaque, s);
    Gather(s.sorted, plan.opaque, from, plan.instances);
    from = plan.shadowCasters.size();
    Batch(s.casters, plan.shadowCasters, s);
    Gather(s.sorted, plan.shadowCasters, from, plan.instances);
    // Transparent meshes one by one, so they can sort among lines and particles.
    for (const Candidate& c : s.transparent) {
        DrawBatch b;
        b.mesh = c.mesh;
        b.material = c.material;
        b.first = static_cast<std::uint32_t>(plan.instances.size());
        b.count = 1;
        b.distance = c.distance;
        plan.instances.push_back(*c.matrix);
        plan.transparent.push_back(b);
    }

    std::sort(plan.opaque.begin(), plan.opaque.end(),
              [](const DrawBatch& a, const DrawBatch& b) { return a.distance < b.distance; });
    std::stable_sort(plan.transparent.begin(), plan.transparent.end(),
                     [](const DrawBatch& a, const DrawBatch& b) { return a.distance > b.distance; });
}

}  // namespace platform
