/*
 * Tracks what a scene has to draw and keeps data derived from it. A renderer enters through Add:
 * static mesh renderers go to a list that Rebuild merges into chunks when these are next asked
 * for, the others get an entry plus a culling record at the same index. Each renderer stores its
 * own index, so Remove can fill the gap with the last item. BeginFrame marks the records of moved
 * objects as outdated, while GroupOf and DetailsOf cache their lookups.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldMatrix.h"

namespace platform {

namespace {

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}

}  // namespace

void RenderWorld::Add(Renderer* r) {
    // An index of -1 means not listed, so adding twice has no effect.
    if (r->worldIndex_ >= 0) return;
    const bool mesh = dynamic_cast<MeshRenderer*>(r) != nullptr;
    // The choice is stored because Remove and ForEachRecord must look in the same list later, even
    // if isStatic has changed since.
    r->merged_ = r->isStatic && mesh;
    if (r->merged_) {
        r->worldIndex_ = static_cast<int>(static_.size());
        static_.push_back(r);
        staticDirty_ = true;
        return;
    }
    r->worldIndex_ = static_cast<int>(renderers_.size());
    Entry e;
    e.renderer = r;
    e.line = dynamic_cast<LineRenderer*>(r) != nullptr;
    if (mesh) e.filter = r->gameObject()->GetComponent<MeshFilter>();
    renderers_.push_back(std::move(e));
    // cull_ must grow and shrink together with renderers_, since one index serves both.
    cull_.emplace_back();
}

void RenderWorld::Remove(Renderer* r) {
    if (r->worldIndex_ < 0) return;
    const auto i = static_cast<std::size_t>(r->worldIndex_);
    if (r->merged_) {
        if (i < static_.size() && static_[i] == r) {
            static_[i] = static_.back();
            // The item moved into the gap has to learn its new index, or its own removal would
            // miss it.
            static_[i]->worldIndex_ = static_cast<int>(i);
            static_.pop_back();
        }
        staticDirty_ = true;
    } else if (i < renderers_.size() && renderers_[i].renderer == r) {
        renderers_[i] = std::move(renderers_.back());
        renderers_[i].renderer->worldIndex_ = static_cast<int>(i);
        renderers_.pop_back();
        cull_[i] = cull_.back();
        cull_.pop_back();
    }
    // Comes last: when r was itself the last item, the swap above has just written i into its
    // index.
    r->worldIndex_ = -1;
}

// The culling records of an object's listed renderers (merged ones are drawn
// by their batch and keep none).
template <class F>
void RenderWorld::ForEachRecord(GameObject& go, F&& f) {
    for (const auto& c : go.components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->worldIndex_ >= 0 && !r->merged_)
            f(cull_[static_cast<std::size_t>(r->worldIndex_)]);
}

// Drops the group table once it reaches groupLimit, then walks the whole subtree under each moved
// transform, because a parent's move also moves its children. An explicit stack replaces
// recursion, and it is a member so its memory is reused between frames.
void RenderWorld::BeginFrame() {
    if (groups_.size() >= groupLimit) {
        groups_.clear();
        for (Entry& e : renderers_) e.shape.mesh = nullptr;  // looks its groups up again
    }
    std::vector<Transform*>& pending = walk_;
    for (const Ref<Transform>& moved : moves_.moved) {
        Transform* t = moved.get();
        // The transform may have been destroyed since it was logged.
        if (!t) continue;
        t->ClearLogged();
        pending.push_back(t);
        while (!pending.empty()) {
            Transform* at = pending.back();
            pending.pop_back();
            ForEachRecord(*at->gameObject(), [](CullRecord& record) { record.radius = -1; });
            pending.insert(pending.end(), at->children().begin(), at->children().end());
        }
    }
    moves_.moved.clear();
}

// Resets only records that refer to this very filter; records built from another one are kept.
void RenderWorld::Forget(const MeshFilter& filter) {
    ForEachRecord(*filter.gameObject(), [&](CullRecord& record) {
        if (record.filter == &filter) record = CullRecord{};
    });
}

// Numbers run from 0 in order of first use, and the same pair of pointers keeps its number until
// BeginFrame clears the table.
std::uint32_t RenderWorld::GroupOf(const Mesh* mesh, const Material* material) {
    const auto [it, added] = groups_.try_emplace({mesh, material}, static_cast<std::uint32_t>(groups_.size()));
    return it->second;
}

// Built once per full mesh and then reused. Level 0 is the full mesh, and each further level has
// fewer triangles than the one before. Shapes without round segments keep level 0 alone.
const RenderWorld::DetailSet& RenderWorld::DetailsOf(const MeshFilter& filter) {
    // The coarsest round shapes drawn, and the coarser levels tried: the
    // full segments over 2, 3 and 4.
    constexpr int kFewestSegments = 6;
    const Mesh& full = filter.sharedMesh();
    const auto [it, added] = details_.try_emplace(&full);
    DetailSet& set = it->second;
    if (!added) return set;
    set.mesh[0] = &full;
    set.reachInErrors[0] = std::numeric_limits<float>::max();
    const int segments = RoundSegments(filter.mesh, filter.segments);
    for (int divide = 2; divide <= kDetailLevels && segments > 0; ++divide) {
        // From 24 segments the divisors 2, 3 and 4 give 12, 8 and 6; from 12 they all end at 6,
        // and the triangle test below drops the repeats.
        const int fewer = std::max(kFewestSegments, segments / divide);
        const Mesh& coarse = filter.sharedMesh(fewer);
        if (coarse.triangleCount() >= set.mesh[set.levels - 1]->triangleCount()) continue;
        set.mesh[set.levels] = &coarse;
        // A circle of n segments strays r (1 - cos(pi / n)) inside its radius r.
        set.reachInErrors[set.levels++] = 1 / (1 - std::cos(3.14159265f / static_cast<float>(fewer)));
    }
    return set;
}

// Looks the filter up again when the cached reference is empty, so one added after the renderer is
// still found. The const_cast changes nothing but this cache.
MeshFilter* RenderWorld::FilterOf(const Entry& entry) {
    if (entry.line) return nullptr;
    if (MeshFilter* f = entry.filter.get()) return f;
    auto& e = const_cast<Entry&>(entry);
    e.filter = entry.renderer->gameObject()->GetComponent<MeshFilter>();
    return e.filter.get();
}

void RenderWorld::Add(Light* l) { lights_.push_back(l); }
void RenderWorld::Remove(Light* l) { Erase(lights_, l); }
void RenderWorld::Add(RenderSettings* s) { settings_.push_back(s); }
void RenderWorld::Remove(RenderSettings* s) { Erase(settings_, s); }
void RenderWorld::Add(ParticleSystem* p) { particles_.push_back(p); }
void RenderWorld::Remove(ParticleSystem* p) { Erase(particles_, p); }

// The directional light added first wins; Erase keeps the order of the rest, so removing another
// light does not change the choice.
Light* RenderWorld::sun() const {
    for (Light* l : lights_)
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

// Either getter rebuilds both lists if static renderers changed, so do not keep pointers to chunks
// across such a change.
const std::vector<StaticChunk>& RenderWorld::staticChunks() {
    if (staticDirty_) Rebuild();
    return chunks_;
}

const std::vector<StaticChunk>& RenderWorld::staticShadowChunks() {
    if (staticDirty_) Rebuild();
    return shadowChunks_;
}

void RenderWorld::Rebuild() {
    staticDirty_ = false;
    chunks_.clear();
    shadowChunks_.clear();
    // (material, cell x, cell z) -> the merged vertices and triangles; for the
    // shadow pass (open shape, larger cell x, z).
    std::map<std::tuple<const Material*, int, int>, MeshBuilder> groups;
    std::map<std::tuple<bool, int, int>, MeshBuilder> shadowGroups;
    for (Renderer* r : static_) {
        const Material* material = r->sharedMaterial();
        auto* filter = r->gameObject()->GetComponent<MeshFilter>();
        // Stays listed but adds nothing to the chunks.
        if (!material || !filter) continue;
        const Mesh& mesh = filter->sharedMesh();
        const Matrix4 world = WorldMatrix(*r->transform()) * glm::scale(Matrix4(1), filter->meshScale());
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        const Vector3 centre = Vector3(world * Vector4(mesh.bounds().center(), 1));
        // A mesh goes whole into the cell of its centre, so chunks may overhang their cells.
        // floor, unlike a plain cast, keeps -0.5 and 0.5 in different cells.
        const int cx = static_cast<int>(std::floor(centre.x / kStaticCell));
        const int cz = static_cast<int>(std::floor(centre.z / kStaticCell));
        MeshBuilder& b = groups[{material, cx, cz}];
        // Offsets this mesh's indices past the vertices already merged: after 24 of them, index 0
        // becomes 24.
        const auto base = static_cast<std::uint32_t>(b.vertices.size());
        for (const Vertex& v : mesh.vertices())
            b.vertices.push_back({Vector3(world * Vector4(v.position, 1)), glm::normalize(normalMatrix * v.normal), v.uv});
        for (std::uint32_t i : mesh.indices()) b.indices.push_back(base + i);
        if (!r->castShadows || material->transparent()) continue;
        // Shadow groups ignore the material and so merge across it, but open shapes stay apart
        // because their chunks are marked two-sided.
        MeshBuilder& s = shadowGroups[{!IsClosed(filter->mesh), static_cast<int>(std::floor(centre.x / kStaticShadowCell)),
                                       static_cast<int>(std::floor(centre.z / kStaticShadowCell))}];
        const auto shadowBase = static_cast<std::uint32_t>(s.vertices.size());
        // Copies just the vertices appended above, which are already in world space.
        s.vertices.insert(s.vertices.end(), b.vertices.begin() + base, b.vertices.end());
        for (std::uint32_t i : mesh.indices()) s.indices.push_back(shadowBase + i);
    }
    auto chunk = [](MeshBuilder& builder, const Material* material, bool twoSided) {
        StaticChunk c;
        c.material = material;
        c.twoSided = twoSided;
        // Already wound and cleaned: the mesh takes the triangles as they are.
        c.mesh = std::make_unique<Mesh>(std::move(builder.vertices), std::move(builder.indices));
        c.center = c.mesh->bounds().center();
        c.radius = glm::length(c.mesh->bounds().extents());
        return c;
    };
    // The map sorts by material first, so chunks sharing one come out next to each other.
    for (auto& [key, builder] : groups) chunks_.push_back(chunk(builder, std::get<0>(key), false));
    for (auto& [key, builder] : shadowGroups) shadowChunks_.push_back(chunk(builder, nullptr, std::get<0>(key)));
}

}  // namespace platform
