/*
 * Connects a renderer to the RenderWorld and manages its material slots. Enabling and disabling
 * add it there and take it out. A slot holds either a shared material or a clone that instances_
 * owns, and material() swaps the first for the second on demand.
 */
#include "platform/render/Renderer.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void Renderer::OnEnable() { engine().System<RenderWorld>().Add(this); }
void Renderer::OnDisable() { engine().System<RenderWorld>().Remove(this); }

Material* Renderer::sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }

void Renderer::SetSharedMaterial(int slot, Material* material) {
    if (slot < 0) throw std::out_of_range("material slot " + std::to_string(slot) + " of " + Engine::Describe(this));
    // Setting slot 3 of a renderer with one slot makes four, with slots 1 and 2 left empty.
    if (slot >= materialCount()) sharedMaterials.resize(static_cast<std::size_t>(slot) + 1);
    sharedMaterials[static_cast<std::size_t>(slot)] = material;
}

bool Renderer::Owns(const Material* m) const {
    for (const auto& own : instances_)
        if (own.get() == m) return true;
    return false;
}

// The clone takes the shared material's place in the slot, so the next call finds it through
// Owns() and clones nothing. Two slots with the same shared material still get a clone each.
Material& Renderer::material(int slot) {
    if (slot < 0 || slot >= materialCount())
        throw std::out_of_range("material slot " + std::to_string(slot) + " of " + Engine::Describe(this) + " (it has " +
                                std::to_string(materialCount()) + ")");
    Material* current = sharedMaterials[static_cast<std::size_t>(slot)].get();
    if (!current) throw MissingReference("no material in slot " + std::to_string(slot) + " of " + Engine::Describe(this));
    if (Owns(current)) return *current;
    instances_.push_back(current->Clone());
    Material* copy = instances_.back().get();
    sharedMaterials[static_cast<std::size_t>(slot)] = copy;
    return *copy;
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    // Empty slots are passed on as nullptr, because material(i) throws for them.
    for (int i = 0; i < materialCount(); ++i) out.push_back(sharedMaterials[static_cast<std::size_t>(i)] ? &material(i) : nullptr);
    return out;
}

}  // namespace platform

using platform::Renderer;
MECHA_COMPONENT(Renderer) {
    t.Field("materials", &Renderer::sharedMaterials);
    t.Field("isStatic", &Renderer::isStatic);
    t.Field("castShadows", &Renderer::castShadows);
}
