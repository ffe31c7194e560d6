#pragma once
// The look of a scene: sky gradient, hemisphere ambient light, distance fog
// and how far the sun's shadows reach. One per scene (the first active one
// counts); without one the defaults below apply.
// Scene files: {"type": "RenderSettings", "fields": {"fogEnd": 250, "skyTop": "#4a7fc0"}}.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class RenderSettings : public Behaviour {
public:
    Color skyTop{0.30f, 0.52f, 0.85f, 1};
    Color skyHorizon{0.78f, 0.86f, 0.95f, 1};
    Color skyGround{0.42f, 0.42f, 0.40f, 1};  // below the horizon
    Color ambientSky{0.36f, 0.40f, 0.48f, 1};
    Color ambientGround{0.22f, 0.20f, 0.18f, 1};
    float ambientIntensity = 1;
    bool fog = true;
    Color fogColor{0.78f, 0.86f, 0.95f, 1};
    float fogStart = 60;   // metres from the camera
    float fogEnd = 400;
    float shadowDistance = 80;  // metres in front of the camera that get sun shadows
    float shadowStrength = 0.7f;  // 0: no darkening, 1: only ambient light in shadow

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
