#pragma once
// What the physics module's sources share: the Bullet side of colliders and
// bodies, and conversions between GLM and Bullet maths. Not for game code.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace platform {

class Collider;
class Rigidbody;
struct BodyProxy;

namespace phys {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Broadphase groups. Masks are chosen so that only pairs that can report
// contacts meet: two pieces of scenery, or scenery and a kinematic body, never do.
enum Group : int {
    kStatic = 1 << 6,         // solid scenery
    kDynamic = 1 << 7,        // simulated bodies
    kKinematic = 1 << 8,      // kinematic bodies and character controllers
    kTriggerStatic = 1 << 9,  // triggers without a body
    kTriggerBody = 1 << 10,   // triggers moving with a body
    kQuery = 1 << 11,         // rays, overlaps, sweeps
};
inline constexpr int kAllGroups = kStatic | kDynamic | kKinematic | kTriggerStatic | kTriggerBody | kQuery;
int MaskOf(int group);

// Bullet user index: what a collision object stands for.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// The shape parameters a collision shape was built from: when they differ
// from the collider's current ones, the shape is rebuilt.
struct ShapeKey {
    int kind = -1;
    float p[7] = {0, 0, 0, 0, 0, 0, 0};
    std::size_t meshSize = 0;
    unsigned meshRevision = 0;
    bool hull = false;
    bool operator==(const ShapeKey& o) const {
        if (kind != o.kind || meshSize != o.meshSize || meshRevision != o.meshRevision || hull != o.hull) return false;
        if (std::memcmp(p, o.p, sizeof(p)) == 0) return true;  // the same sizes, as nearly always
        for (int i = 0; i < 7; ++i)
            if (std::fabs(p[i] - o.p[i]) > 1e-6f) return false;
        return true;
    }
};

// A transform's world values as read once, with the change counts of the
// transform and its parents then: while every count stands, they hold, and
// the per-step checks of bodies and scenery that stand still read nothing.
struct PoseMemo {
    static constexpr int kDepth = 4;  // deeper transforms are read every time
    const Transform* chain[kDepth] = {};
    std::uint32_t changes[kDepth] = {};
    int depth = 0;  // 0: nothing remembered
    bool Holds(const Transform& t) const {
        int k = 0;
        for (const Transform* p = &t; p; p = p->parent(), ++k)
            if (k == depth || chain[k] != p || changes[k] != p->changes()) return false;
        return k == depth;
    }
    void Note(const Transform& t) {
        depth = 0;
        int k = 0;
        for (const Transform* p = &t; p; p = p->parent(), ++k) {
            if (k == kDepth) return;
            chain[k] = p;
            changes[k] = p->changes();
        }
        depth = k;
    }
};

// The fields every collider type shares, registered under each type's name.
template <class T>
void ColliderFields(TypeBuilder<T>& t) {
    t.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    t.Field("center", static_cast<Vector3 T::*>(&Collider::center));
}

}  // namespace phys

// What a Bullet object of ours is paired with in the broadphase, in the order
// the pairs came (kept by the world's pair cache).
struct BroadphasePartners {
    std::vector<btBroadphaseProxy*> partners;
};

struct ColliderProxy : BroadphasePartners {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;  // for triangle meshes
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    phys::ShapeKey key;
    std::unique_ptr<btCollisionObject> object;  // own object: scenery, triggers, controllers
    BodyProxy* body = nullptr;                  // the body it moves with
    bool solidChild = false;                    // part of body's compound shape
    btTransform relative;                       // pose in the body's frame (solid children)
    bool trigger = false;                       // isTrigger when homed
    bool waiting = false;                       // not in Bullet until homed (PhysicsWorld::HomeWaiting)
    Vector3 lastPosition{0};
    Quaternion lastRotation{1, 0, 0, 0};
    // The volume's world pose and its transform's scale as last read (own
    // objects only: scenery, triggers, controllers), for `readCenter`.
    phys::PoseMemo readMemo;
    Vector3 readCenter{0};
    Vector3 readPosition{0};
    Quaternion readRotation{1, 0, 0, 0};
    Vector3 readScale{1};
    std::uint64_t pairedIn = 0;  // the last build of the world's pairs that had it in one
    std::vector<std::uint32_t> pairSlots;  // its places in that build's pair list, in list order
};

struct BodyProxy : BroadphasePartners {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderProxy*> children;  // solid colliders, in compound order
    std::vector<ColliderProxy*> triggers;  // trigger colliders moving with it
    bool usesCompound = false;
    bool inWorld = false;
    // State the Bullet body was last given.
    bool kinematic = false;
    float mass = -1;
    int constraints = -1;
    bool useGravity = true;
    Vector3 gravity{0};
    // Pose and velocity written back after the last step (teleport and write detection).
    Vector3 writtenPosition{0};
    Quaternion writtenRotation{1, 0, 0, 0};
    Vector3 writtenVelocity{0};
    Vector3 writtenAngular{0};
    Vector3 preStepVelocity{0};
    bool restedInStep = false;  // asleep as the step began: Bullet met nothing of it
    // The transform's world pose as last read.
    phys::PoseMemo readMemo;
    Vector3 readPosition{0};
    Quaternion readRotation{1, 0, 0, 0};
    bool massWarned = false;
};

}  // namespace platform
