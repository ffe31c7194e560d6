/*
 * Chases the target from a spot derived from its flattened heading, snapping on the first late
 * update after being enabled or when the target differs from the one last placed for. On other
 * frames it eases the position but aims straight at the look point, so the craft stays centred
 * while the camera catches up.
 */
#include "platform/kits/helicopter/HelicopterCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

void HelicopterCamera::SetTarget(GameObject* object) {
    target = object ? &object->transform() : nullptr;
    placed_ = false;
    SnapBehindTarget();
}

void HelicopterCamera::SnapBehindTarget() {
    const Transform* t = target.get();
    if (!t) return;
    transform()->SetPosition(Wanted(*t));
    transform()->LookAt(t->position() + Vector3{0, lookHeight, 0});
    placed_ = true;
    placedFor_ = t;
}

void HelicopterCamera::OnEnable() { placed_ = false; }

// Dropping the vertical part of the heading keeps the camera from rising or sinking when the craft
// pitches.
Vector3 HelicopterCamera::Wanted(const Transform& t) const {
    Vector3 heading = t.forward();
    heading.y = 0;
    heading = math::Normalized(heading);
    if (heading == Vector3{0}) heading = math::kForward;  // nose straight down: keep a heading
    return t.position() - heading * distance + Vector3{0, height, 0};
}

void HelicopterCamera::LateUpdate() {
    const Transform* t = target.get();
    if (!t) return;
    if (!placed_ || placedFor_ != t) {
        SnapBehindTarget();
        return;
    }
    const Vector3 wanted = Wanted(*t);
    Vector3 at = wanted;
    if (smoothing > 0) {
        // At smoothing 4 a 0.02 s frame closes about 8% of the gap; a long frame approaches 100%
        // but never overshoots.
        const float k = 1.0f - std::exp(-smoothing * engine().time().deltaTime);
        const Vector3 current = transform()->position();
        at = current + (wanted - current) * k;
    }
    transform()->SetPosition(at);
    transform()->LookAt(t->position() + Vector3{0, lookHeight, 0});
}

}  // namespace platform

using platform::HelicopterCamera;
MECHA_COMPONENT(HelicopterCamera) {
    t.Field("target", &HelicopterCamera::target);
    t.Field("distance", &HelicopterCamera::distance);
    t.Field("height", &HelicopterCamera::height);
    t.Field("lookHeight", &HelicopterCamera::lookHeight);
    t.Field("smoothing", &HelicopterCamera::smoothing);
    t.Op("SetTarget", &HelicopterCamera::SetTarget);
    t.Op("SnapBehindTarget", &HelicopterCamera::SnapBehindTarget);
    t.Priority(100);
}
