/*
 * Evaluates a list of sine entries each frame and writes each result to one axis of the transform.
 * Start captures the pose and sets dirty; the next Update puts that pose back and takes the
 * current time as the waves' origin. Entries run in list order, so when two absolute entries drive
 * the same axis the later one wins.
 */
#include "effects/SmoothSineMovement.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.2831855f;
}

float SmoothSineMovement::sinSpeed(float t, float amplitude, float frequency, float x) {
    // With amplitude 2 and frequency 4, omega is about 1.571, and at t + x = 1, a quarter period,
    // the value peaks at about 3.14.
    const float omega = kTwoPi / frequency;
    return omega * amplitude * std::sin(omega * (t + x));
}

void SmoothSineMovement::Start() {
    const platform::Vector3 p = transform()->position();
    const platform::Vector3 r = transform()->eulerAngles();
    const platform::Vector3 s = transform()->localScale();
    posX = p.x, posY = p.y, posZ = p.z;
    rotX = r.x, rotY = r.y, rotZ = r.z;
    scaleX = s.x, scaleY = s.y, scaleZ = s.z;
    dirty = true;
}

void SmoothSineMovement::Update() {
    platform::Transform& t = *transform();
    // dirty is also a scene field, and setting it again returns the object to the stored pose and
    // restarts the waves.
    if (dirty) {
        t.SetPosition({posX, posY, posZ});
        t.SetEulerAngles({rotX, rotY, rotZ});
        t.SetLocalScale({scaleX, scaleY, scaleZ});
        bias = platform::Time::time();
        dirty = false;
    }
    for (std::size_t i = 0; i < movements.size(); ++i) {
        const SineMovement& m = movements[i];
        if (m.axis == Axis::NONE) continue;
        // A period of zero or less has no wave (its value would be infinite).
        if (!(m.frequency > 0)) {
            if (!warnedPeriod_)
                engine().log().Warning("SmoothSineMovement on '" + gameObject()->name + "': movements[" + std::to_string(i) +
                                       "] has a frequency of " + std::to_string(m.frequency) +
                                       " (a period must be above 0); that entry is skipped");
            warnedPeriod_ = true;
            continue;
        }
        float v = sinSpeed(platform::Time::time() - bias, m.amplitude, m.frequency, m.x);
        // The magnitude is taken before the clamp, so with a min of 0 both halves of the wave
        // count, while a plain entry rests at 0 for half of each period.
        if (m.infinite) v = std::fabs(v);
        if (v < m.min) v = m.min;
        Apply(m, v);
    }
}

void SmoothSineMovement::Apply(const SineMovement& m, float v) {
    platform::Transform& t = *transform();
    const int axis = static_cast<int>(m.axis);
    // The enum runs in threes from 1: ROTATION_Y is 5, and (5 - 1) % 3 = 1 picks y. NONE would
    // give -1, which is why Update skips it.
    const int k = (axis - 1) % 3;  // x, y or z of the property
    if (m.absolute) {
        if (axis <= 3) {
            // Only component k is replaced, so entries on different axes combine.
            platform::Vector3 p = t.position();
            p[k] = (k == 0 ? posX : k == 1 ? posY : posZ) + v;
            t.SetPosition(p);
        } else if (axis <= 6) {
            platform::Vector3 e = t.eulerAngles();
            e[k] = (k == 0 ? rotX : k == 1 ? rotY : rotZ) + v;
            t.SetEulerAngles(e);
        } else {
            platform::Vector3 s = t.localScale();
            s[k] = (k == 0 ? scaleX : k == 1 ? scaleY : scaleZ) + v;
            t.SetLocalScale(s);
        }
        return;
    }
    platform::Vector3 along{0, 0, 0};
    // Increments build on the current pose, and moves follow the object's own axes, so an earlier
    // rotation entry turns the direction of later moves.
    along[k] = v;
    if (axis <= 3) t.Translate(along, platform::Space::Self);
    else if (axis <= 6) t.Rotate(along, platform::Space::Self);
    else t.SetLocalScale(t.localScale() + along);
}

MECHA_COMPONENT(SmoothSineMovement) {
    t.Field("movements", &SmoothSineMovement::movements);
    t.Field("dirty", &SmoothSineMovement::dirty);
    t.Field("bias", &SmoothSineMovement::bias);
    t.Field("posX", &SmoothSineMovement::posX);
    t.Field("posY", &SmoothSineMovement::posY);
    t.Field("posZ", &SmoothSineMovement::posZ);
    t.Field("rotX", &SmoothSineMovement::rotX);
    t.Field("rotY", &SmoothSineMovement::rotY);
    t.Field("rotZ", &SmoothSineMovement::rotZ);
    t.Field("scaleX", &SmoothSineMovement::scaleX);
    t.Field("scaleY", &SmoothSineMovement::scaleY);
    t.Field("scaleZ", &SmoothSineMovement::scaleZ);
}

}  // namespace game
