/*
 * Puts a light into the engine's RenderWorld when it is enabled and takes it out when disabled,
 * and lists the fields scene data can set.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void FieldCodec<LightType>::Read(const json& j, LightType& out, ReadContext&) {
    // Names match exactly, in lower case; out stays untouched when nothing matches.
    if (j == "directional" || j == 0) out = LightType::Directional;
    else if (j == "point" || j == 1) out = LightType::Point;
    else codec::Fail("\"directional\" or \"point\"", j);
}

void Light::OnEnable() { engine().System<RenderWorld>().Add(this); }
void Light::OnDisable() { engine().System<RenderWorld>().Remove(this); }

}  // namespace platform

using platform::Light;
MECHA_COMPONENT(Light) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("shadows", &Light::shadows);
}
