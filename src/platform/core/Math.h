#pragma once
// Vector maths for the game: GLM types under the names the game uses, and the
// helpers game code reaches for. World: Y up, +Z forward, +X right; angles in
// degrees; Euler angles apply Z, then X, then Y.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;
inline constexpr float kEpsilon = 1e-5f;

inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
// Euler angles in degrees, each in [0, 360), that Euler() turns back into q.
Vector3 EulerAngles(const Quaternion& q);
// Rotation that turns +Z to `forward` with +Y as near `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation of at most maxDegrees from `from` towards `to`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
float Angle(const Vector3& a, const Vector3& b);
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
float PingPong(float t, float length);
inline bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }

inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : Vector3{0};
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace math
}  // namespace platform
