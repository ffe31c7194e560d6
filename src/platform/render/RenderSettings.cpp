/*
 * Adds the scene's look settings to the RenderWorld while the component is enabled, takes them out
 * when it is disabled, and registers the fields under their names.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void RenderSettings::OnEnable() { engine().System<RenderWorld>().Add(this); }
void RenderSettings::OnDisable() { engine().System<RenderWorld>().Remove(this); }

}  // namespace platform

using platform::RenderSettings;
// These strings are the keys scene files use, so renaming one breaks scenes that set it; a new
// member needs its own line here.
MECHA_COMPONENT(RenderSettings) {
    t.Field("skyTop", &RenderSettings::skyTop);
    t.Field("skyHorizon", &RenderSettings::skyHorizon);
    t.Field("skyGround", &RenderSettings::skyGround);
    t.Field("ambientSky", &RenderSettings::ambientSky);
    t.Field("ambientGround", &RenderSettings::ambientGround);
    t.Field("ambientIntensity", &RenderSettings::ambientIntensity);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogStart", &RenderSettings::fogStart);
    t.Field("fogEnd", &RenderSettings::fogEnd);
    t.Field("shadowDistance", &RenderSettings::shadowDistance);
    t.Field("shadowStrength", &RenderSettings::shadowStrength);
}
