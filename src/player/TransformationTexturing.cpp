/*
 * Applies one saved index across parallel material lists in a single pass at start. Each list is
 * first asked for its entry and the misses are collected, then the materials found go onto the
 * renderers. A miss in one list therefore does not hold back the others, while an object without a
 * Renderer throws and ends the pass there.
 */
#include "player/TransformationTexturing.h"

#include <string>

#include "level/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/store/Prefs.h"

namespace game {

namespace {

// Turns a missing Renderer into an error naming the object's path, so callers can use the result
// without a null test.
platform::Renderer& RendererOf(const platform::Ref<platform::GameObject>& object) {
    platform::GameObject& go = object.Checked();
    auto* renderer = go.GetComponent<platform::Renderer>();
    if (!renderer) throw platform::MissingReference("no Renderer on " + go.Path());
    return *renderer;
}

}  // namespace

void TransformationTexturing::Start() {
    vIndex = platform::Prefs::GetInt(keys::VehicleIndex);
    const int i = vIndex;
    std::string skipped;
    // Entry i of `list`, or null when it has none; a list that renderers
    // wait on is named then.
    auto skin = [&](const Materials& list, const char* name, bool used) -> platform::Material* {
        // The lower bound is tested before the cast, since a negative index would turn into a huge
        // size_t. With 3 entries, index 2 gives the last one and index 3 gives null.
        if (i >= 0 && i < static_cast<int>(list.size())) return list[static_cast<std::size_t>(i)].get();
        if (used) skipped += (skipped.empty() ? "" : ", ") + std::string(name);
        return nullptr;
    };
    auto dress = [](const Objects& objects, int slot, platform::Material* material) {
        // Without a material the objects are not even looked up, so their renderers keep what they
        // have.
        if (!material) return;
        for (const auto& object : objects) RendererOf(object).SetSharedMaterial(slot, material);
    };

    const bool dinoChange = static_cast<bool>(DinoTransformBody);
    platform::Material* robot = skin(_RobotBodyMat, "_RobotBodyMat", !_RobotBody.empty());
    platform::Material* car = skin(_FerrariMat, "_FerrariMat", !_FerrariBody.empty());
    // The change model also wears the three dinosaur lists, so a miss in them is reported even
    // when DinoBody is empty.
    platform::Material* dino = skin(_DinoBodyMat, "_DinoBodyMat", !DinoBody.empty() || dinoChange);
    platform::Material* dino2 = skin(_DinoBodyMat_2, "_DinoBodyMat_2", !DinoBody.empty() || dinoChange);
    platform::Material* metal = skin(_DinoMetalBodyMat, "_DinoMetalBodyMat", !DinoMetalBody.empty() || dinoChange);
    platform::Material* heli = skin(_HeliBodyMat, "_HeliBodyMat", !HeliBody.empty());
    // Logged before the first renderer is touched, so the warning is written even if dressing then
    // throws.
    if (!skipped.empty())
        engine().log().Warning("TransformationTexturing: saved VehicleIndex " + std::to_string(i) +
                               " has no skin in " + skipped + "; those forms keep their look");

    dress(_RobotBody, 0, robot);
    dress(_FerrariBody, 0, car);
    dress(DinoBody, 0, dino);
    dress(DinoBody, 1, dino2);
    dress(DinoMetalBody, 0, metal);
    dress(HeliBody, 0, heli);
    if (dinoChange) {
        platform::Renderer& change = RendererOf(DinoTransformBody);
        // Each slot is tested separately, so a miss in one list still lets the other two slots
        // change.
        if (dino) change.SetSharedMaterial(0, dino);
        if (dino2) change.SetSharedMaterial(1, dino2);
        if (metal) change.SetSharedMaterial(2, metal);
    }
}

MECHA_COMPONENT(TransformationTexturing) {
    using C = TransformationTexturing;
    t.Field("_RobotBody", &C::_RobotBody);
    t.Field("_RobotBodyMat", &C::_RobotBodyMat);
    t.Field("_FerrariBody", &C::_FerrariBody);
    t.Field("_FerrariMat", &C::_FerrariMat);
    t.Field("HeliBody", &C::HeliBody);
    t.Field("_HeliBodyMat", &C::_HeliBodyMat);
    t.Field("DinoBody", &C::DinoBody);
    t.Field("DinoMetalBody", &C::DinoMetalBody);
    t.Field("DinoTransformBody", &C::DinoTransformBody);
    t.Field("_DinoBodyMat", &C::_DinoBodyMat);
    t.Field("_DinoBodyMat_2", &C::_DinoBodyMat_2);
    t.Field("_DinoMetalBodyMat", &C::_DinoMetalBodyMat);
    t.Field("vIndex", &C::vIndex);
}

}  // namespace game
