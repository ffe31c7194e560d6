/*
 * Builds, measures and interpolates rotations, and steps floats, angles and vectors towards
 * targets. The two Euler conversions share one axis order, so they must change together. The angle
 * steppers rest on the wrapping in Repeat, and rotation stepping turns an angle limit into a Slerp
 * fraction.
 */
#include "platform/core/Math.h"

namespace platform::math {

Quaternion Euler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
    const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
    const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
    // The rightmost factor acts first; EulerAngles reads its matrix terms for exactly this
    // product.
    return glm::normalize(qy * qx * qz);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-8 rounds to 360 after the addition; snapping to 0 keeps the
    // result below 360.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vector3 EulerAngles(const Quaternion& q) {
    // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
    // R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column). glm indexes m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold the roll into the yaw
        // Here only a combination of yaw and roll survives: (90, 30, 10) comes back as (90, 20,
        // 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (glm::length(f) < kEpsilon) return Quaternion{1, 0, 0, 0};
    Vector3 u = up;
    // An `up` parallel to `f` gives a zero cross product, which cannot be normalized, so another
    // axis stands in, kForward when `f` itself is nearly vertical.
    if (glm::length(glm::cross(u, f)) < kEpsilon) u = std::fabs(f.y) < 0.9f ? kUp : kForward;
    const Vector3 r = glm::normalize(glm::cross(u, f));
    const Vector3 realUp = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = realUp;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; min keeps rounding from pushing
    // acos out of its domain.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vector3& a, const Vector3& b) {
    const float denom = glm::length(a) * glm::length(b);
    if (denom < 1e-12f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// floor rounds down for negatives too, so Repeat(-30, 360) gives 330; the clamp absorbs rounding
// at the ends.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta, not target, to cross 0 the short way: 350 towards 10 by 5 heads for
    // 370 and gives 355. The result is not wrapped.
    return MoveTowards(current, current + delta, maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 diff = target - current;
    const float dist = glm::length(diff);
    if (dist <= maxDistance || dist < kEpsilon) return target;
    return current + diff / dist * maxDistance;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float len = glm::length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // Negating b keeps its rotation but takes the shorter arc.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quaternion{a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t});
}

}  // namespace platform::math
