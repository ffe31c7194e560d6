#pragma once
// The Bullet world behind every collider and rigid body of an engine, stepped
// at the fixed step. Reached as engine.System<PhysicsWorld>().
//
// Each fixed step (after FixedUpdate):
//   1. scenery, triggers, controllers and kinematic bodies take their poses
//      from their transforms; dynamic bodies take the game's writes to their
//      fields (velocity, forces, mass, flags) and any teleport;
//   2. Bullet advances one step;
//   3. dynamic bodies write their pose and velocities back;
//   4. contacts are compared with the previous step's and the callbacks run:
//      every enter, then every stay, then every exit, each phase in the
//      creation order of the pair's colliders.
// A collider or body leaving the world sends the exits of its contacts at
// once, to both sides, while both still exist (a body's exits name the body's
// object as touched, as its contacts did). A collider that turns from trigger
// to solid or back, or comes to move with another body, ends its contacts at
// the start of the step and meets what it touches afresh after it.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collision.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btPersistentManifold;

namespace platform {

class Engine;
class Collider;
class Rigidbody;
class CharacterController;
struct ColliderProxy;
struct BodyProxy;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Transform* transform = nullptr;    // the collider's transform
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
};

// The debug view: plain data for tests and tools.
struct ContactPairInfo {
    Collider* a = nullptr;  // the earlier-created collider
    Collider* b = nullptr;
    bool trigger = false;
    int points = 0;
};
struct ColliderInfo {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;  // the body it moves with, null for scenery
    Bounds bounds;
    bool trigger = false;
};

// Every active, enabled, solid collider of the running scene that does not
// move by simulation (no rigid body, or with includeKinematic a kinematic
// one), in creation order: the geometry the nav-mesh is built from.
std::vector<Collider*> StaticColliders(Engine& engine, bool includeKinematic = false);

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    int order() const override { return -100; }  // before animation and other systems of the fixed phase
    void OnFixedStep(float step) override;
    void OnSceneCleared() override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // Queries. Results are in creation order of the colliders (overlaps) or
    // by distance (raycasts); layerMask selects object layers by bit.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = ~0,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit,
                 int layerMask = ~0, QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider the ray crosses, nearest first, one hit per collider.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask = ~0, QueryTriggers triggers = QueryTriggers::Collide);

    // The debug view.
    std::vector<ContactPairInfo> ContactPairs() const;
    std::vector<ColliderInfo> Colliders() const;
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

    // For the engine's own components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void ShapeChanged(Collider& c);
    // Puts a controller's volume at its transform's pose now.
    void SyncController(CharacterController& cc);
    btDiscreteDynamicsWorld& bulletWorld();
    // The Bullet body behind a rigid body while it is in the world, else null.
    btRigidBody* bulletBody(const Rigidbody& rb) const;
    Engine& engine() const { return engine_; }
    // The collider a Bullet object (and compound child index) stands for.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

private:
    struct Bullet;
    struct PairKey {
        std::uint64_t lo, hi;
        friend bool operator<(const PairKey& a, const PairKey& b) {
            return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi;
        }
        friend bool operator==(const PairKey& a, const PairKey& b) { return a.lo == b.lo && a.hi == b.hi; }
    };
    struct RawContact {
        Vector3 onA, onB;   // surface points
        Vector3 normal;     // from b towards a
        float distance;
    };
    struct Pair {
        Ref<Collider> a;  // the earlier-created collider
        Ref<Collider> b;
        bool trigger = false;
        Vector3 relativeVelocity{0};  // of b relative to a
        std::vector<RawContact> contacts;
        bool ended = false;  // its exits were sent; the next build drops it
    };

    void Home(Collider& c);        // puts c into the Bullet world where it belongs
    void Unhome(Collider& c);      // takes it out again (no events)
    void RebuildBody(BodyProxy& body);
    void HomeWaiting();            // homes the colliders RemoveBody left waiting
    void SyncBeforeStep(float step);
    void WriteBackAfterStep(float step);
    void CheckColliders(float step);
    void UpdateContacts();
    void SendExits(Collider& c);
    void Deliver(const Pair& pair, int phase);  // 0 enter, 1 stay, 2 exit
    // Whether a component of the collider's object or of its body's object may take the hook.
    bool HasReceivers(Collider& self, Behaviour::ContactHook kind) const;
    // The body a collider's contacts are delivered to (as its proxy knows it).
    Rigidbody* BodyOf(const Collider& c) const;
    void DeliverSide(Collider& self, Collider& other, bool trigger, const Vector3& relativeVelocity,
                     const std::vector<RawContact>& contacts, bool selfIsA, int phase);
    std::vector<Ref<Behaviour>> receiverScratch_[3];  // per phase, reused
    Vector3 VelocityOf(const Collider& c) const;
    void PrepareQueries();

    Engine& engine_;
    std::unique_ptr<Bullet> bt_;
    Vector3 gravity_{0, -9.81f, 0};
    std::vector<Collider*> colliders_;  // in the world, in creation order
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> waiting_;  // left their body with their object switching off
    std::vector<std::pair<PairKey, Pair>> pairs_;  // sorted by key
    Pair* FindPair(const PairKey& key);
    // Touching points of a step that follow one another in one Bullet manifold
    // and belong to the same pair of colliders, before they are grouped into pairs.
    struct PointRun {
        PairKey key;
        Collider* a;
        Collider* b;
        bool trigger;
        std::uint32_t first, count;  // in contactScratch_ (solid pairs only)
        std::uint32_t order;         // place among the step's runs: a pair's runs keep Bullet's order
        // Its points are the pair's of the last build: Bullet left the manifold
        // alone in the step (first and count are set only when needed).
        bool kept = false;
        const btPersistentManifold* manifold = nullptr;
    };
    // Storage reused from step to step by UpdateContacts.
    std::vector<PointRun> runScratch_;
    std::vector<RawContact> contactScratch_;
    // Each build of pairs_ is numbered; a collider proxy keeps the number of the
    // last build that put it into a pair, so one in no pair ends nothing.
    std::uint64_t pairsBuild_ = 0;
    std::vector<std::pair<PairKey, Pair>> pairScratch_;
    std::vector<std::pair<PairKey, std::uint32_t>> enterScratch_, stayScratch_;  // with their places in pairs_
    std::vector<Pair> exitScratch_;
    // The runs of the last build in Bullet's manifold order, each with its
    // pair's place in pairs_. A step whose runs name the same pairs in the
    // same order (every rolling ball on the same ground, step after step)
    // touches exactly the last build's pairs, none new and none gone: their
    // points are refreshed in place.
    struct RunPlace {
        PairKey key;
        std::uint32_t slot;
        const btPersistentManifold* manifold;  // where the run's points came from
        bool firstOfPair;                      // the first of its pair's runs
        bool sole;                             // its pair's only run
    };
    std::vector<RunPlace> lastRuns_;
    std::uint64_t lastRunsBuild_ = 0;  // the build of pairs_ they describe
    // In the steady case: refreshes pairs_ as the next build and lists every
    // pair as staying; otherwise changes nothing and returns false.
    bool RefreshSteadyPairs(std::vector<std::pair<PairKey, std::uint32_t>>& stays);
    // Sends the enters, then the stays, then the exits of a build, and gives
    // the lists' storage back for the next step.
    void DeliverBuild(std::uint64_t build, std::vector<std::pair<PairKey, std::uint32_t>>& enters,
                      std::vector<std::pair<PairKey, std::uint32_t>>& stays, std::vector<Pair>& exits);
    std::uint64_t stepCount_ = 0;
    bool aabbsStale_ = false;
    friend class CharacterController;
};

}  // namespace platform
