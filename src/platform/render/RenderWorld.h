#pragma once
// What the renderer draws, kept up to date by the components themselves: the
// enabled renderers of active objects, the lights, the scene's RenderSettings,
// and the merged static geometry. Static renderers (Renderer.isStatic) are
// merged per material and per ground cell the first time a frame is prepared
// after the set of them changed (so at scene load), and are then drawn
// through their merged meshes only.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/WorldBar.h"

namespace platform {

class Engine;
class Renderer;
class Light;
class ParticleSystem;
class Material;
class RenderSettings;

// Static geometry of one material within one ground cell, in world space.
struct StaticChunk {
    const Material* material = nullptr;
    std::unique_ptr<Mesh> mesh;
    Vector3 center{0};
    float radius = 0;
    bool twoSided = false;  // the shadow pass's chunks of open shapes (planes, quads)
};

class RenderWorld : public EngineSystem {
public:
    static constexpr float kStaticCell = 128;        // metres: the merge's cell on X and Z
    static constexpr float kStaticShadowCell = 256;  // and for the sun's shadow pass

    explicit RenderWorld(Engine&) {}

    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(RenderSettings* s);
    void Remove(RenderSettings* s);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

    // The levels of detail of one shape, its full mesh first (round shapes
    // have coarser ones): each level's mesh and how large it may be drawn,
    // the largest bounding radius, counted in the error allowed at its edge
    // (pixels on screen, texels in the shadow map), that its segments still
    // follow (the full mesh: any).
    static constexpr int kDetailLevels = 4;
    struct DetailSet {
        int levels = 1;
        const Mesh* mesh[kDetailLevels] = {};
        float reachInErrors[kDetailLevels] = {};
    };
    // The levels of a filter's shape, made on the first ask and kept for every
    // renderer of that shape (the primitives themselves are kept too).
    const DetailSet& DetailsOf(const MeshFilter& filter);
    // What preparing a frame keeps of a renderer's shape between frames: the
    // mesh and scale its filter asked for (looked up again when the filter's
    // fields change), its coarser meshes for small and far views (round
    // shapes only), and their batch groups with its material.
    struct ShapeCache {
        PrimitiveType type = PrimitiveType::Cube;
        Vector3 size{-1};
        float radius = -1;
        int segments = -1;
        const Mesh* mesh = nullptr;  // the full detail, detail[0]
        Vector3 scale{1};
        float reach = 0;        // the mesh's bounds: half their diagonal
        bool centred = false;   // and whether they are centred on the origin
        bool open = false;      // a plane or a quad (casts shadows from both faces)
        float roundShare = 1;   // the radius of its rounding over `reach` (a rounded box: its corners)
        const Material* material = nullptr;
        const DetailSet* details = nullptr;
        std::uint32_t group[kDetailLevels] = {};      // each level's mesh and material
        std::uint32_t meshGroup[kDetailLevels] = {};  // each level's mesh alone (the shadow pass)
    };
    // An enabled renderer that is not merged, with its mesh filter found once,
    // and its world matrix (the mesh's scale applied) while the culling record holds.
    struct Entry {
        Renderer* renderer = nullptr;
        Ref<MeshFilter> filter;
        bool line = false;
        mutable bool matrixKnown = false;
        mutable ShapeCache shape;
        mutable Matrix4 matrix{1};
    };
    const std::vector<Entry>& renderers() const { return renderers_; }
    // What culling reads of each entry every frame, packed together (the
    // same place as the entry's in renderers()): its bounding sphere in the
    // world and the shape it was made from. It holds until the renderer's
    // transform or a parent moves, or its mesh filter changes; otherwise
    // the frame looks at the renderer itself.
    struct CullRecord {
        Vector3 centre{0};
        float radius = -1;                   // < 0: not known
        const MeshFilter* filter = nullptr;  // whose shape made the sphere (nullptr when not known)
        Vector3 size{0};                     // and that shape's fields then
        float shapeRadius = 0;
        int segments = 0;
        PrimitiveType type = PrimitiveType::Cube;
        bool Holds() const {
            return radius >= 0 && filter->mesh == type && filter->size == size && filter->radius == shapeRadius &&
                   filter->segments == segments;
        }
    };
    std::vector<CullRecord>& cullRecords() { return cull_; }
    // Called first by each frame's preparation: drops the records of every
    // renderer moved since the last call (its transform or a parent's), and
    // starts the group numbering again if it grew past its limit.
    void BeginFrame();
    // Records are kept from the first frame on: their transforms write their moves here.
    MoveLog& moves() { return moves_; }
    // A mesh filter going away: records made from it no longer hold.
    void Forget(const MeshFilter& filter);
    // The mesh filter of an entry, looked up again while it has none.
    static MeshFilter* FilterOf(const Entry& entry);
    const std::vector<Light*>& lights() const { return lights_; }
    // The enabled particle systems of active objects (drawn while they hold particles).
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.front(); }
    Light* sun() const;

    // Bars to draw in the world this frame (the app fills them from the UI's
    // world bars before drawing).
    std::vector<WorldBar> bars;

    // The figures of the frame last drawn, and whether the player asked to see them (F3).
    RenderStats lastFrame;
    bool showStats = false;

    // A small number for each mesh-and-material pair met (material nullptr:
    // the mesh alone); the frame's batching groups by it. Materials come and
    // go (a renderer's own copies), so past `groupLimit` pairs the numbering
    // starts again, but only between frames: within one frame a number always
    // names the same pair.
    std::uint32_t GroupOf(const Mesh* mesh, const Material* material);
    std::size_t groupLimit = std::size_t{1} << 14;

    // The merged static geometry, rebuilt first when static renderers came or went.
    const std::vector<StaticChunk>& staticChunks();
    // The same geometry for the shadow pass, which ignores materials: the
    // opaque static renderers that cast shadows, merged per larger cell
    // whatever their material (each chunk's material is nullptr), open
    // shapes apart from closed ones.
    const std::vector<StaticChunk>& staticShadowChunks();
    int staticRendererCount() const { return static_cast<int>(static_.size()); }

private:
    void Rebuild();
    std::vector<Entry> renderers_;
    std::vector<CullRecord> cull_;
    MoveLog moves_;
    std::vector<Transform*> walk_;  // BeginFrame's subtrees still to look at
    template <class F>
    void ForEachRecord(GameObject& go, F&& f);
    std::vector<Renderer*> static_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    std::vector<ParticleSystem*> particles_;
    std::vector<StaticChunk> chunks_, shadowChunks_;
    std::map<std::pair<const Mesh*, const Material*>, std::uint32_t> groups_;
    std::map<const Mesh*, DetailSet> details_;  // by the full mesh
    bool staticDirty_ = false;
};

}  // namespace platform
