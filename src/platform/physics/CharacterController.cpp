/*
 * Moves an upright capsule through the physics world by sweeping it, without simulating it as a
 * body. Move first pushes the capsule out of overlaps, then tries the motion with and, if needed,
 * without a step up, writes the flags, velocity and transform, and last notifies listeners. Two
 * callbacks filter what the physics queries report: one keeps the closest blocking hit, the other
 * the deepest overlap. The flags stored by one Move decide whether the next may climb a step, and
 * SimpleMove uses them to build up or restart its fall speed.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using namespace phys;

namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetration = 4;
constexpr float kCeilingCos = 0.7f;  // a normal pointing this far down is a ceiling

struct SweepResult {
    bool hit = false;
    float travel = 0;  // how far the capsule may go
    Vector3 normal{0};
    Vector3 point{0};
    const btCollisionObject* object = nullptr;
    int child = -1;
};

// Closest solid hit, ignoring the controller itself, triggers and surfaces
// the motion leaves.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    btVector3 direction;
    SweepResult result;
    float fraction = 1;
    SweepCallback(const btCollisionObject* s, const btVector3& dir) : self(s), direction(dir) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the motion slides along or leaves must not block it. Returning before
        // m_closestHitFraction is written keeps farther hits eligible.
        if (n.dot(direction) >= 0) return 1;  // moving away from it
        if (r.m_hitFraction >= fraction) return fraction;
        fraction = r.m_hitFraction;
        m_closestHitFraction = r.m_hitFraction;
        result.hit = true;
        result.normal = FromBt(n.normalized());
        result.point = FromBt(r.m_hitPointLocal);
        result.object = r.m_hitCollisionObject;
        // The child index lets Move ask the world which collider of the object was hit; -1 means
        // the hit carried no shape info.
        result.child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    Vector3 push{0};
    float deepest = 0;
    explicit PenetrationCallback(const btCollisionObject* s) : self(s) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d >= 0) return 0;
        // The normal points from object 1 towards object 0.
        const Vector3 n = FromBt(cp.m_normalWorldOnB) * (w0->getCollisionObject() == self ? 1.0f : -1.0f);
        // Only the deepest contact sets the push, so one call resolves one direction and Move
        // repeats the test. A distance of -0.03 with an upward normal gives a push of (0, 0.03,
        // 0).
        if (-d > deepest) {
            deepest = -d;
            push = n * -d;
        }
        return 0;
    }
};

}  // namespace

// The capsule stays upright, so X and Z scale its radius, the larger winning, and Y scales only
// its height.
float CharacterController::worldRadius() const {
    const Vector3 s = glm::abs(transform()->lossyScale());
    return std::fabs(radius) * std::max(s.x, s.z);
}

float CharacterController::worldHeight() const {
    return std::max(std::fabs(height) * std::fabs(transform()->lossyScale().y), 2 * worldRadius());
}

Bounds CharacterController::bounds() const {
    const Vector3 c = worldCenter();
    const Vector3 e(worldRadius(), worldHeight() * 0.5f, worldRadius());
    return {c - e, c + e};
}

int CharacterController::Move(const Vector3& motion) {
    PhysicsWorld* world = engine().FindSystem<PhysicsWorld>();
    // An early return leaves flags_ and velocity_ as the last completed Move set them, so
    // isGrounded keeps its answer.
    if (!proxy_ || !proxy_->object || !world) return flags_;  // disabled or inactive: it does not move
    if (glm::length(motion) < minMoveDistance) return flags_;
    world->PrepareQueries();
    btDiscreteDynamicsWorld& bw = world->bulletWorld();
    btCollisionObject* self = proxy_->object.get();
    auto* capsule = static_cast<btConvexShape*>(self->getCollisionShape());
    const float skin = std::max(0.0f, skinWidth);
    const Vector3 up = math::kUp;
    const float slopeCos = std::cos(math::Clamp(slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);
    // Read before flags_ is overwritten below: this is the grounding left by the previous Move.
    const bool wasGrounded = isGrounded();

    const Vector3 start = worldCenter();
    Vector3 p = start;

    struct Touch {
        Collider* collider;
        Vector3 point, normal;
    };
    std::vector<Touch> touches;
    // Keeps the first hit of each collider, so a wall met in several slide passes is reported
    // once, with its first point and normal.
    auto note = [&](const SweepResult& r) {
        Collider* c = world->ColliderOf(r.object, r.child);
        if (!c) return;
        for (const Touch& t : touches)
            if (t.collider == c) return;
        touches.push_back({c, r.point, r.normal});
    };

    // Out of anything the capsule was left inside (a teleport, a moving wall).
    for (int i = 0; i < kMaxDepenetration; ++i) {
        // contactTest reads the pose from the object itself, so the object has to follow p before
        // each pass. The sweeps below take their poses as arguments instead.
        self->setWorldTransform(Pose(p, Quaternion(1, 0, 0, 0)));
        PenetrationCallback pen(self);
        bw.contactTest(self, pen);
        if (pen.deepest <= 1e-4f) break;
        p += pen.push;
    }

    // Looks skinWidth beyond the wanted distance and stops that much short of a hit. With distance
    // 1, skin 0.08 and a hit at fraction 0.5, travel is 0.5 * 1.08 - 0.08 = 0.46. A surface
    // already closer than the skin gives 0, never a step backwards. A surface just past the full
    // distance still counts as a hit, which lets a tiny downward motion find the floor.
    auto sweep = [&](const Vector3& from, const Vector3& dir, float distance) {
        SweepResult r;
        r.travel = distance;
        if (distance <= 0) return r;
        const Vector3 to = from + dir * (distance + skin);
        SweepCallback cb(self, ToBt(dir));
        bw.convexSweepTest(capsule, Pose(from, Quaternion(1, 0, 0, 0)), Pose(to, Quaternion(1, 0, 0, 0)), cb);
        if (!cb.result.hit) return r;
        r = cb.result;
        // Has to follow the copy of cb.result, whose travel is still 0.
        r.travel = math::Clamp(cb.fraction * (distance + skin) - skin, 0.0f, distance);
        return r;
    };

    const Vector3 horizontal(motion.x, 0, motion.z);
    const float vertical = motion.y;

    // One try at the motion. With `lift` the capsule first rises by the step
    // height so that low steps pass under it, and comes down again after.
    struct Attempt {
        Vector3 p;
        int flags = CollidedNone;
        std::vector<SweepResult> hits;
        bool steepLanding = false;
    };
    // Works on its own copy of the position and writes neither p nor flags_, so a rejected attempt
    // can be dropped and run again from the same place.
    auto attempt = [&](bool lift) {
        Attempt a;
        a.p = p;
        float lifted = 0;
        if (lift) {
            // A low ceiling shortens the lift. Only the height actually gained is taken back
            // later, and this hit is neither flagged nor reported.
            lifted = sweep(a.p, up, stepOffset).travel;
            a.p += up * lifted;
        }
        if (vertical > 0) {
            SweepResult r = sweep(a.p, up, vertical);
            a.p += up * r.travel;
            if (r.hit) {
                a.flags |= CollidedAbove;
                a.hits.push_back(r);
            }
        }
        // Horizontal part, sliding along what it meets.
        Vector3 remaining = horizontal;
        for (int i = 0; i < kMaxSlides && glm::length(remaining) > 1e-6f; ++i) {
            const float len = glm::length(remaining);
            const Vector3 dir = remaining / len;
            SweepResult r = sweep(a.p, dir, len);
            a.p += dir * r.travel;
            if (!r.hit) break;
            a.hits.push_back(r);
            remaining = dir * (len - r.travel);
            Vector3 n = r.normal;
            if (n.y < -kCeilingCos) {
                a.flags |= CollidedAbove;
            } else if (n.y >= slopeCos) {
                a.flags |= CollidedBelow;  // a walkable slope: slide up along it
            } else {
                a.flags |= CollidedSides;  // a wall or an edge: slide along it, never up it
                // Flattening the normal removes any upward slide. Without a horizontal part there
                // is no direction left to slide in, so the loop ends.
                n = math::Normalized(Vector3(n.x, 0, n.z));
                if (n == Vector3(0)) break;
            }
            // Removes the part of the motion that runs into the surface. A wall with normal (-1,
            // 0, 0) turns (0.3, 0, 0.4) into (0, 0, 0.4); a walkable slope with normal (-0.6, 0.8,
            // 0) turns (1, 0, 0) into (0.64, 0.48, 0), which climbs.
            remaining -= n * glm::dot(remaining, n);
            if (glm::dot(remaining, horizontal) <= 0) break;  // would turn back
        }
        // Down: undo the lift, plus the downward part of the motion.
        const float down = lifted + std::max(0.0f, -vertical);
        // A level motion without a lift skips this sweep, so CollidedBelow can then come only from
        // a walkable slope met on the way.
        if (down > 0) {
            SweepResult r = sweep(a.p, -up, down);
            a.p -= up * r.travel;
            if (r.hit) {
                a.flags |= CollidedBelow;
                a.hits.push_back(r);
                a.steepLanding = r.normal.y < slopeCos;
            }
        }
        return a;
    };
    // Stepping up is kept only when it lands on walkable ground (or nothing):
    // resting the capsule's rounded bottom on an edge higher than a step is no climb.
    Attempt result;
    // Stepping needs ground from the previous Move, so a capsule in the air cannot climb a ledge
    // by moving against it.
    const bool tryStep = wasGrounded && stepOffset > 0 && glm::length(horizontal) > 1e-6f;
    if (tryStep) result = attempt(true);
    // The second attempt replaces the first completely, including its flags and hits, so nothing
    // touched only while lifted is reported.
    if (!tryStep || result.steepLanding) result = attempt(false);
    p = result.p;
    const int flags = result.flags;
    for (const SweepResult& r : result.hits) note(r);

    // Flags, velocity and transform are all written before listeners run, so a callback sees the
    // outcome of this Move.
    flags_ = flags;
    const float dt = engine().time().inFixedStep ? engine().time().fixedDeltaTime : engine().time().deltaTime;
    // Measured from the real displacement, including the push out of overlaps, so a blocked
    // capsule has less velocity than was asked for. A zero time step gives zero instead of a
    // division by zero.
    velocity_ = dt > 0 ? (p - start) / dt : Vector3(0);
    // Applies the difference, because p is the capsule's centre and may be offset from the
    // object's position.
    transform()->SetPosition(transform()->position() + (p - start));
    world->SyncController(*this);

    // Report what it ran into, once per collider.
    Ref<CharacterController> alive(this);
    const Vector3 moveDir = math::Normalized(motion);
    for (const Touch& t : touches) {
        if (!alive) break;
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = t.collider;
        hit.rigidbody = t.collider->attachedRigidbody();
        hit.gameObject = t.collider->gameObject();
        hit.point = t.point;
        hit.normal = t.normal;
        hit.moveDirection = moveDir;
        hit.moveLength = glm::length(motion);
        Ref<GameObject> touched(hit.gameObject);
        // Collected up front because a callback may add or remove components while the loop runs.
        std::vector<Ref<Behaviour>> listeners;
        for (const auto& comp : gameObject()->components()) listeners.emplace_back(comp.get());
        for (const Ref<Behaviour>& l : listeners)
            if (auto* listener = dynamic_cast<ControllerHitListener*>(l.get()))
                engine().Guard(l.get(), "OnControllerColliderHit", [&] { listener->OnControllerColliderHit(hit); });
        if (alive && touched) gameObject()->SendMessage("OnControllerColliderHit", Value(touched));
    }
    // The local copy is returned because a listener may have destroyed this controller or called
    // Move again.
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = engine().time().inFixedStep ? engine().time().fixedDeltaTime : engine().time().deltaTime;
    PhysicsWorld* world = engine().FindSystem<PhysicsWorld>();
    const float g = world ? world->gravity().y : -9.81f;
    // Standing keeps a one-step push into the ground so that grounding is seen every frame.
    fallSpeed_ = isGrounded() ? g * dt : fallSpeed_ + g * dt;
    // Speed is scaled by dt a second time to become a distance: standing with g = -9.81 and dt =
    // 0.02 gives a speed of -0.1962 and a drop of about 0.0039, above the default minMoveDistance,
    // so the floor is swept even at zero speed.
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded()) fallSpeed_ = 0;
    return isGrounded();
}

// Only the settings are registered here; flags_, velocity_ and fallSpeed_ are left out as running
// state.
MECHA_COMPONENT(CharacterController) {
    phys::ColliderFields(t);
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Field("skinWidth", &CharacterController::skinWidth);
    t.Field("minMoveDistance", &CharacterController::minMoveDistance);
}

}  // namespace platform
