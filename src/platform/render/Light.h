#pragma once
// A light. The first active directional light is the sun: it lights the
// whole scene from its transform's forward direction and, with `shadows`,
// casts the shadow map. Point lights (blasts, muzzle flashes) light what is
// within `range` metres, fading to nothing at the edge; the renderer uses the
// few nearest the camera (kMaxPointLights).
// Scene files: {"type": "Light", "fields": {"type": "point", "color": "#ffa040", "range": 8, "intensity": 2}}.
#include "platform/core/EnumNames.h"
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

namespace platform {

enum class LightType { Directional, Point };

template <>
struct FieldCodec<LightType> : PlainCopy<LightType> {
    static std::string TypeName() { return "lightType"; }
    // "directional" or "point" (or 0, 1).
    static void Read(const json& j, LightType& out, ReadContext&);
    static json Write(LightType v) { return v == LightType::Point ? "point" : "directional"; }
};

class Light : public Behaviour {
public:
    static constexpr int kMaxPointLights = 4;

    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 0.8f;
    float range = 10;     // metres, point lights
    bool shadows = true;  // the sun only

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::LightType> {
    static constexpr EnumName list[] = {{0, "Directional"}, {1, "Point"}};
};
