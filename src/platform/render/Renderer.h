#pragma once
// What draws an object: its material slots. The slots hold shared materials
// (assets, or materials made in code); material() hands game code a copy of
// slot 0 owned by this renderer, made on first use, so changing it leaves
// every other user of the shared material untouched. sharedMaterial() never
// copies. Disabling the renderer hides the object. A static renderer
// (isStatic: buildings, roads, props that never move) is merged with the
// other static geometry of its material when the scene loads; moving its
// object afterwards does not move what is drawn.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace platform {

class Renderer : public Behaviour {
public:
    // The material slots, as scene files write them ("materials").
    std::vector<Ref<Material>> sharedMaterials;
    bool isStatic = false;
    bool castShadows = true;

    // Slot 0 without copying; nullptr when there is none.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material) { SetSharedMaterial(0, material); }
    // Sets a slot, adding empty slots up to it.
    void SetSharedMaterial(int slot, Material* material);

    // This renderer's own copy of slot 0 (or of `slot`), made on first use.
    // Throws MissingReference when the slot holds no material.
    Material& material() { return material(0); }
    Material& material(int slot);
    // Every slot as this renderer's own copy.
    std::vector<Material*> materials();
    // Puts `material` in slot 0; it is used as it is until material() copies it.
    void SetMaterial(Material* material) { SetSharedMaterial(0, material); }

    int materialCount() const { return static_cast<int>(sharedMaterials.size()); }
    // True when `m` is a copy this renderer made.
    bool Owns(const Material* m) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    std::vector<std::unique_ptr<Material>> instances_;
    int worldIndex_ = -1;  // place in RenderWorld's list
    bool merged_ = false;  // listed as static
};

}  // namespace platform
