#pragma once
// A camera: perspective (vertical field of view in degrees) or orthographic
// (orthographicSize = half the view height in world units), clip planes, and
// how it clears. The camera looks along its transform's +Z with +Y up.
// Every active, enabled camera draws, lowest depth first; the one with the
// highest depth is Camera::main() (on a tie, the one enabled first).
// The aspect follows the screen (or the target texture) and the viewport
// rect unless set. `rect` is the part of the screen drawn into, in 0..1
// (x, y from the bottom-left, width, height). With a targetTexture (a render
// texture) the camera draws into that image instead of the screen, before
// the cameras that draw to the screen.
#include "platform/core/EnumNames.h"
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    float fieldOfView = 60;
    bool orthographic = false;
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Vector4 rect{0, 0, 1, 1};
    Ref<Texture> targetTexture;
    int cullingMask = -1;  // layers drawn: bit i for layer i

    // Width over height: the screen's until SetAspect, again after ResetAspect.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }

    // The main camera of the running engine, or nullptr when none is active.
    static Camera* main();
    // Every active, enabled camera of the running engine in drawing order.
    static std::vector<Camera*> allCameras();

    Matrix4 projectionMatrix() const;
    Matrix4 worldToCameraMatrix() const;
    // Screen points in pixels (origin bottom-left); z is the distance in
    // front of the camera along its forward axis, in world units.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Viewport points run 0..1 across the screen.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect_ = 0;  // 0: follow the screen
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::CameraClearFlags> {
    static constexpr EnumName list[] = {{0, "Skybox"}, {1, "SolidColor"}, {2, "Depth"}, {3, "Nothing"}};
};
