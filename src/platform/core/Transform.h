#pragma once
// Position, rotation and scale of a game object, relative to its parent, and
// the ordered list of its children. World values are derived on request.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;
class Transform;

// The transforms that moved since someone (the renderer's culling records)
// last read the list: each at most once, as a Ref since it may be removed
// before the list is read. A transform writes into the log it watches when
// its local values change or it is reparented; the moves of its parents show
// up as theirs, so the reader walks each one's subtree.
struct MoveLog {
    std::vector<Ref<Transform>> moved;
};

enum class Space { Self, World };

class Transform final : public Object {
public:
    GameObject* gameObject() const { return owner_; }

    // Local values.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = glm::normalize(q);
        Moved();
    }
    void SetLocalEulerAngles(const Vector3& e) {
        localRotation_ = math::Euler(e);
        Moved();
    }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Moved();
    }

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 up() const { return rotation() * math::kUp; }
    Vector3 right() const { return rotation() * math::kRight; }
    void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f)); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::kUp);
    void LookAt(const Transform& target, const Vector3& worldUp = math::kUp) { LookAt(target.position(), worldUp); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // Reparents; with worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Child i; throws std::out_of_range past the end, as an index fault must not pass silently.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child found by a path of names ("a/b/c"), relative to this transform.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();
    // "/Root/Child/Leaf".
    std::string Path() const;

    // Moves of this transform and of every parent above it are written into
    // `log` from now on (a parent's move moves this one too). Reparenting
    // keeps it so under the new parents.
    void WatchMoves(MoveLog* log);
    // Read by the log's reader: taken off the log again, so the next move is written down.
    void ClearLogged() { logged_ = false; }

    // How often its local values or its parent changed: while its own count
    // and its parents' stand, its world values are those read before.
    std::uint32_t changes() const { return changes_; }

private:
    friend class GameObject;
    friend class Engine;
    Transform(GameObject* owner, std::shared_ptr<LifeToken> life) : Object(std::move(life)), owner_(owner) {}
    void Moved() {
        ++changes_;
        if (moveLog_ && !logged_) Log();
    }
    void Log();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    MoveLog* moveLog_ = nullptr;
    bool logged_ = false;  // on moveLog_ already, not read yet
    std::uint32_t changes_ = 0;
};

}  // namespace platform
