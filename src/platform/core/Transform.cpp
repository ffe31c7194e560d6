/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand by
 * walking up parent_, so a moved parent shows in its children at once. The world setters convert
 * their input into the parent's space, store it and call Moved; Translate, Rotate, RotateAround
 * and LookAt build on the setters. Sibling order lives in the parent's children_, or in the
 * engine's root list for a transform without a parent, and a change of parent goes through the
 * engine.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

namespace {

// Most objects sit under parents that are neither turned nor scaled (groups at
// the origin): their world values need no rotation or division.
bool Unturned(const Quaternion& q) { return q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0; }
bool Unscaled(const Vector3& s) { return s.x == 1 && s.y == 1 && s.z == 1; }

}  // namespace

// Needs moveLog_ to be set, since it is used unchecked.
void Transform::Log() {
    logged_ = true;
    moveLog_->moved.emplace_back(this);
}

void Transform::WatchMoves(MoveLog* log) {
    // Every parent of a watched transform is watched: stop at the first one.
    for (Transform* t = this; t && t->moveLog_ != log; t = t->parent_) t->moveLog_ = log;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

// Combines rotations only, parent first, and normalizes so that rounding does not build up along
// the chain.
Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    const Quaternion above = parent_->rotation();
    return glm::normalize(Unturned(above) ? localRotation_ : above * localRotation_);
}

// Multiplies the scales component by component and ignores rotation, so it is only approximate
// below a turned parent with uneven scale.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Moved();
}

void Transform::SetRotation(const Quaternion& q) {
    if (!parent_) {
        localRotation_ = glm::normalize(q);
    } else {
        const Quaternion above = parent_->rotation();
        // World rotation is above * local, so the inverse of above has to be applied from the
        // left.
        localRotation_ = glm::normalize(Unturned(above) ? q : glm::inverse(above) * q);
    }
    Moved();
}

// The order of the two does not matter, as the position conversion depends on the parents alone.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Scales, rotates, then moves, and passes the result up. With scale 2 and position (5,0,0),
// unturned and without a parent, (1,0,0) becomes (7,0,0).
Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 local = Unturned(localRotation_) && Unscaled(localScale_)
                              ? p + localPosition_
                              : localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, outermost parent first: in the same example (7,0,0) becomes
// (2,0,0) and then (1,0,0).
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    if (Unturned(localRotation_) && Unscaled(localScale_)) return inParent - localPosition_;
    Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero cannot be inverted; its coordinate becomes 0 instead of infinity or
    // NaN.
    auto safeDiv = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

// Leaves out positions, so the result is scaled and turned but not moved.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(local) : local;
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self)
        SetPosition(position() + TransformDirection(delta));
    else
        SetPosition(position() + delta);
}

// Multiplying on the right turns about the object's own axes, on the left about the world axes.
void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion q = math::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion q = math::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

// Swings the position around the point and turns the object by the same angle: 180 degrees about
// the y axis through the origin takes (1,0,0) to (-1,0,0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = math::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < math::kEpsilon) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    owner_->engine().Reparent(owner_, newParent ? newParent->owner_ : nullptr, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("child index " + std::to_string(index) + " out of range for '" + Path() +
                                "' with " + std::to_string(childCount()) + " children");
    return children_[index];
}

// Descends one name per path part, taking the first direct child that matches. Empty parts are
// skipped, so "/a//b" equals "a/b" and a leading slash does not mean the root. An empty path gives
// this transform, while "/" alone gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : at->children_)
                if (c->owner_->name == part) {
                    next = c;
                    break;
                }
            at = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at == this && !path.empty() ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>& list =
        parent_ ? parent_->children_ : owner_->engine().RootTransforms(owner_->isInScene());
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index applies to the list without this transform: moving A to 2 in A, B, C, D gives B, C, A,
// D. Values out of range are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& list = parent_ ? parent_->children_ : owner_->engine().RootTransforms(owner_->isInScene());
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Relies on the clamp in SetSiblingIndex.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as its own child here; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// The loop ends only because each SetParent takes the child out of children_; the last child goes
// first.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

std::string Transform::Path() const {
    std::string path;
    // Walks upwards, so each name is put in front, giving "/Root/Child".
    for (const Transform* t = this; t; t = t->parent_) path = "/" + t->owner_->name + path;
    return path;
}

}  // namespace platform
