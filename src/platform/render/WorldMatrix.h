#pragma once
// A transform's local-to-world matrix, composed directly from position,
// rotation and scale (the renderer needs thousands a frame).
#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace platform {

inline Matrix4 LocalMatrix(const Transform& t) {
    Matrix4 m = glm::mat4_cast(t.localRotation());
    const Vector3 s = t.localScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t.localPosition(), 1);
    return m;
}

// The largest stretch of a rotation-and-scale matrix along any of its axes.
inline float MaxScale(const Matrix4& m) {
    return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                               glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

inline Matrix4 WorldMatrix(const Transform& t) {
    const Transform* parent = t.parent();
    return parent ? WorldMatrix(*parent) * LocalMatrix(t) : LocalMatrix(t);
}

}  // namespace platform
