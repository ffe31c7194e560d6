#pragma once
// What the renderer draws, kept up to date by the components themselves: the
// enabled renderers of active objects, the lights, the scene's RenderSettings,
// and the merged static geometry. Static renderers (Renderer.isStatic) are
// merged per material and per ground cell the first time a frame is prepared
// after the set of them changed (so at scene load), and are then drawn
// through their merged meshes only.
#include <cstdint>
#include <memory>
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
};

class RenderWorld : public EngineSystem {
public:
    static constexpr float kStaticCell = 64;  // metres: the merge's cell on X and Z

    explicit RenderWorld(Engine&) {}

    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(RenderSettings* s);
    void Remove(RenderSettings* s);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

    // An enabled renderer that is not merged, with its mesh filter found once.
    struct Entry {
        Renderer* renderer = nullptr;
        Ref<MeshFilter> filter;
        bool line = false;
    };
    const std::vector<Entry>& renderers() const { return renderers_; }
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

    // The merged static geometry, rebuilt first when static renderers came or went.
    const std::vector<StaticChunk>& staticChunks();
    int staticRendererCount() const { return static_cast<int>(static_.size()); }

private:
    void Rebuild();
    std::vector<Entry> renderers_;
    std::vector<Renderer*> static_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    std::vector<ParticleSystem*> particles_;
    std::vector<StaticChunk> chunks_;
    bool staticDirty_ = false;
};

}  // namespace platform
