/*
 * Tracks the enabled cameras of each engine and converts points between world, viewport and screen
 * space. OnEnable and OnDisable keep the list that main() and allCameras() read. For the
 * conversions, aspect() shapes the projection, the viewport methods do the geometry, and the
 * screen methods only rescale by the screen's pixel size.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/Screen.h"

namespace platform {

namespace {

// The cameras of one engine that are active and enabled, in enable order.
class ActiveCameras : public EngineSystem {
public:
    explicit ActiveCameras(Engine&) {}
    std::vector<Ref<Camera>> list;
    // Must run before the list's entries are dereferenced, since a reference may have outlived its
    // camera.
    void Prune() {
        std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
    }
};

}  // namespace

void Camera::OnEnable() { engine().System<ActiveCameras>().list.emplace_back(this); }

void Camera::OnDisable() {
    auto& list = engine().System<ActiveCameras>().list;
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::main() {
    auto* cams = Engine::Current().FindSystem<ActiveCameras>();
    if (!cams) return nullptr;
    cams->Prune();
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera on a tie: depths 0, 2, 2 pick the second.
    for (const Ref<Camera>& c : cams->list)
        if (!best || c.get()->depth > best->depth) best = c.get();
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (auto* cams = Engine::Current().FindSystem<ActiveCameras>()) {
        cams->Prune();
        for (const Ref<Camera>& c : cams->list) out.push_back(c.get());
    }
    // Stable, so cameras of equal depth stay in enable order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    // Zero or a negative override falls through to the derived ratio.
    if (aspect_ > 0) return aspect_;
    float w = 0, h = 0;
    if (const Texture* t = targetTexture.get(); t && t->isRenderTexture()) {
        w = static_cast<float>(t->width());
        h = static_cast<float>(t->height());
    } else {
        const Screen& s = engine().System<Screen>();
        w = static_cast<float>(s.pixelWidth());
        h = static_cast<float>(s.pixelHeight());
    }
    // A rect side of zero or less counts as full size. A 1920 by 1080 screen with rect width 0.5
    // gives 960 / 1080, about 0.89.
    w *= rect.z > 0 ? rect.z : 1;
    h *= rect.w > 0 ? rect.w : 1;
    return h > 0 ? w / h : 1.0f;
}

Matrix4 Camera::projectionMatrix() const {
    if (orthographic) {
        // Half extents: size 5 at aspect 1.6 spans 16 by 10 units.
        const float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = *transform();
    // Inverts the camera's pose without its scale, so view depth stays in world units.
    return glm::inverse(glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * view;
    // In perspective, w is zero in the camera's own plane, so a tiny value avoids dividing by
    // zero. Behind the camera w stays negative and x and y come out mirrored; the negative z
    // reveals this.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // The point at distance viewport.z along the camera's forward axis.
    const float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
    Vector3 local;
    if (orthographic) {
        local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, viewport.z};
    } else {
        // Half the view height at that distance: 60 degrees at 10 units gives about 5.77.
        const float halfH = std::tan(fieldOfView * 0.5f * math::kDeg2Rad) * viewport.z;
        local = {ndcX * halfH * aspect(), ndcY * halfH, viewport.z};
    }
    const Transform& t = *transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Screen& s = engine().System<Screen>();
    return {v.x * s.pixelWidth(), v.y * s.pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Screen& s = engine().System<Screen>();
    return ViewportToWorldPoint({screen.x / s.pixelWidth(), screen.y / s.pixelHeight(), screen.z});
}

}  // namespace platform

using platform::Camera;
// The aspect override is not registered here, only the public settings.
MECHA_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("rect", &Camera::rect);
    t.Field("targetTexture", &Camera::targetTexture);
    t.Field("cullingMask", &Camera::cullingMask);
}
