#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <LinearMath/btQuickprof.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/IslandSolver.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

using namespace phys;

namespace {

constexpr float kSolidTouch = 0.02f;       // solid pairs count as touching within this gap
constexpr float kTriggerTouch = 0.0f;      // triggers need real overlap
constexpr float kPoseEpsilon = 1e-5f;      // smaller pose differences are float noise
constexpr float kMinMass = 1e-4f;
constexpr float kMaxRayLength = 1e5f;
constexpr float kSleepLinear = 0.05f;      // m/s
constexpr float kSleepAngular = 0.05f;     // rad/s

bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& p2, const Quaternion& q2) {
    return glm::length(p - p2) <= kPoseEpsilon && std::fabs(glm::dot(q, q2)) >= 1.0f - 1e-7f;
}

Vector3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// Frozen axes of a constraint mask as Bullet factors (1 free, 0 frozen).
btVector3 LinearFactor(int c) {
    return btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1);
}
btVector3 AngularFactor(int c) {
    return btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1);
}
Vector3 Filter(const Vector3& v, const btVector3& f) { return Vector3(v.x * f.x(), v.y * f.y(), v.z * f.z()); }

const char* HookName(bool trigger, int phase) {
    static const char* names[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                      {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return names[trigger ? 1 : 0][phase];
}

}  // namespace

namespace phys {

int MaskOf(int group) {
    switch (group) {
        case kStatic: return kDynamic | kTriggerBody | kQuery;
        case kDynamic: return kAllGroups;
        case kKinematic: return kDynamic | kTriggerStatic | kTriggerBody | kQuery;
        case kTriggerStatic: return kDynamic | kKinematic | kTriggerBody | kQuery;
        case kTriggerBody: return kAllGroups;
        default: return kAllGroups;
    }
}

}  // namespace phys

// ---- Bullet objects ------------------------------------------------------------

namespace {

BodyProxy* OwnerBody(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<BodyProxy*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(o->getUserPointer())->body;
    return nullptr;
}

// Pairs of one body with itself (a trigger child touching its own body) never meet.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        BodyProxy* b0 = OwnerBody(static_cast<const btCollisionObject*>(p0->m_clientObject));
        BodyProxy* b1 = OwnerBody(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return !(b0 && b0 == b1);
    }
};

// Bullet's pair cache, knowing which proxies each proxy is paired with: a
// body or collider leaving the world (a shot that hit something) visits its
// own pairs, not every pair of the world twice over. The lists live in our
// proxies (no lookup, no allocation once a proxy's list has grown); objects
// that are not ours keep theirs here.
struct PairCache : btHashedOverlappingPairCache {
    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> foreign;

    std::vector<btBroadphaseProxy*> scratch;  // a leaving proxy's partners while its pairs go

    static BroadphasePartners* Ours(const btBroadphaseProxy* p) {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (!o) return nullptr;
        if (o->getUserIndex() == kBodyObject) return static_cast<BodyProxy*>(o->getUserPointer());
        if (o->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(o->getUserPointer());
        return nullptr;
    }
    std::vector<btBroadphaseProxy*>* ListOf(const btBroadphaseProxy* p, bool make) {
        if (BroadphasePartners* ours = Ours(p)) return &ours->partners;
        if (make) return &foreign[p];
        auto it = foreign.find(p);
        return it == foreign.end() ? nullptr : &it->second;
    }
    void Unlink(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        BroadphasePartners* ours = Ours(a);
        auto it = ours ? foreign.end() : foreign.find(a);
        if (!ours && it == foreign.end()) return;
        std::vector<btBroadphaseProxy*>& list = ours ? ours->partners : it->second;
        // From the back: what leaves is most often what came last (a shot).
        auto at = std::find(list.rbegin(), list.rend(), b);
        if (at != list.rend()) list.erase(std::next(at).base());
        if (!ours && list.empty()) foreign.erase(it);
    }

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
        if (getNumOverlappingPairs() != before) {
            ListOf(p0, true)->push_back(p1);
            ListOf(p1, true)->push_back(p0);
        }
        return pair;
    }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(p0, p1, dispatcher);
        if (getNumOverlappingPairs() != before) {
            Unlink(p0, p1);
            Unlink(p1, p0);
        }
        return info;
    }
    void cleanProxyFromPairs(btBroadphaseProxy* p, btDispatcher* dispatcher) override {
        if (std::vector<btBroadphaseProxy*>* list = ListOf(p, false))
            for (btBroadphaseProxy* q : *list)  // cleaning a pair keeps it: the list stays as it is
                if (btBroadphasePair* pair = findPair(p, q)) cleanOverlappingPair(*pair, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher* dispatcher) override {
        std::vector<btBroadphaseProxy*>* list = ListOf(p, false);
        if (!list) return;
        scratch.assign(list->begin(), list->end());  // removing a pair takes it off the list
        for (btBroadphaseProxy* q : scratch) removeOverlappingPair(p, q, dispatcher);
        scratch.clear();
    }
};

// Bullet's world, predicting the motion of awake bodies only, and solving
// its islands on the engine's worker threads (IslandSolver). A sleeping body
// has no velocity, and the pose predicted for it is read only while it is
// awake: a body woken during a step is moved by the step's integration, which
// predicts afresh.
struct World : btDiscreteDynamicsWorld {
    World(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
          btCollisionConfiguration* config, Workers& workers)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), workers(workers), islands(workers) {}
    Workers& workers;
    IslandSolver islands;

    void predictUnconstraintMotion(btScalar step) override {
        // The solve comes after the collision pass: the threads wake meanwhile
        // when the last step had islands to share out.
        if (islands.groupCount() > 1) workers.Wake();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(step);
            body->predictIntegratedTransform(step, body->getInterpolationWorldTransform());
        }
    }
    void solveConstraints(btContactSolverInfo& info) override {
        islands.Solve(*this, *m_islandManager, m_constraints, info, getDebugDrawer());
    }
};

// Bullet's timing zones are one tree for the whole process, not safe to
// enter from several threads; the game does not read them.
void NoZone(const char*) {}
void NoZoneLeft() {}

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    PairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;  // Bullet's own, unused: IslandSolver solves
    World world;
    PairFilter filter;
    // Objects carrying a body in the world, with how many: a collider none of
    // whose ancestors is one moves with no body (no search of components).
    std::unordered_map<const GameObject*, int> bodyObjects;
    bool UnderABody(const Transform& t) const {
        if (bodyObjects.empty()) return false;
        for (const Transform* up = &t; up; up = up->parent())
            if (bodyObjects.count(up->gameObject())) return true;
        return false;
    }
    // Spheres against boxes (bodies on the ground, balls among buildings) meet
    // in closed form rather than through the general convex search.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    explicit Bullet(Workers& workers) : world(&dispatcher, &broadphase, &solver, &config, workers) {
        btSetCustomEnterProfileZoneFunc(&NoZone);
        btSetCustomLeaveProfileZoneFunc(&NoZoneLeft);
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // New overlaps are found in one pass over the trees per step, not by a
        // search for every body that moved. (Boxes reaching ahead of moving
        // bodies help balls on an open field but cost more in a street of
        // cars and shots than they save: each extra pair is a narrow-phase
        // test every step.)
        broadphase.m_deferedcollide = true;
        // Bodies at rest fall asleep after half a second (Bullet's setting is
        // one for the whole process; every world of the game uses this one).
        gDeactivationTime = 0.5f;
        // Six solver passes a step, as game physics is tuned for; Bullet's ten
        // stack no better for the few bodies that touch here.
        world.getSolverInfo().m_numIterations = 6;
        world.setGravity(btVector3(0, 0, 0));  // each body gets its own
        world.setForceUpdateAllAabbs(false);
    }
};

// ---- Shapes --------------------------------------------------------------------

namespace {

// `s` is the collider's transform's scale, as AbsScale gives it.
ShapeKey KeyOf(const Collider& c, bool hull, const Vector3& s) {
    ShapeKey k;
    k.kind = static_cast<int>(c.shape());
    k.p[0] = s.x, k.p[1] = s.y, k.p[2] = s.z;
    if (c.isCharacterController()) {
        auto& cc = static_cast<const CharacterController&>(c);
        k.kind = 10;
        k.p[3] = cc.radius, k.p[4] = cc.height;
        return k;
    }
    switch (c.shape()) {
        case ColliderShape::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            k.p[3] = b.size.x, k.p[4] = b.size.y, k.p[5] = b.size.z;
            break;
        }
        case ColliderShape::Sphere: k.p[3] = static_cast<const SphereCollider&>(c).radius; break;
        case ColliderShape::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            k.p[3] = cap.radius, k.p[4] = cap.height, k.p[5] = static_cast<float>(cap.direction);
            break;
        }
        case ColliderShape::Mesh: {
            auto& m = static_cast<const MeshCollider&>(c);
            k.meshSize = m.vertices.size() * 7919u + m.triangles.size();
            k.meshRevision = m.revision();
            k.hull = hull;
            break;
        }
    }
    return k;
}

ShapeKey KeyOf(const Collider& c, bool hull) { return KeyOf(c, hull, AbsScale(*c.transform())); }

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// The volume's world pose and its transform's scale, read again only when
// the transform or a parent changed, or its `center` did.
void ReadVolume(ColliderProxy& px, const Collider& c) {
    const Transform& t = *c.transform();
    if (SameBits(px.readCenter, c.center) && px.readMemo.Holds(t)) return;
    px.readCenter = c.center;
    px.readPosition = c.worldCenter();
    px.readRotation = c.worldRotation();
    px.readScale = AbsScale(t);
    px.readMemo.Note(t);
}

// A body's transform's world pose, read again only when it or a parent changed.
void ReadPose(BodyProxy& b, const Transform& t, Vector3& position, Quaternion& rotation) {
    if (!b.readMemo.Holds(t)) {
        b.readPosition = t.position();
        b.readRotation = t.rotation();
        b.readMemo.Note(t);
    }
    position = b.readPosition;
    rotation = b.readRotation;
}

void BuildShape(ColliderProxy& px, bool hull, Log& log) {
    Collider& c = *px.collider;
    px.key = KeyOf(c, hull);
    px.meshArray.reset();
    if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
        const float r = cc->worldRadius();
        px.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, cc->worldHeight() - 2 * r));
    } else if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
        const Vector3 h = b->worldHalfExtents();
        auto box = std::make_unique<btBoxShape>(ToBt(glm::max(h, Vector3(1e-4f))));
        const float smallest = std::min({h.x, h.y, h.z});
        box->setMargin(std::min(box->getMargin(), std::max(1e-4f, smallest * 0.2f)));
        px.shape = std::move(box);
    } else if (auto* sp = dynamic_cast<SphereCollider*>(&c)) {
        px.shape = std::make_unique<btSphereShape>(std::max(1e-4f, sp->worldRadius()));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        const float r = std::max(1e-4f, cap->worldRadius());
        const float cyl = std::max(0.0f, cap->worldHeight() - 2 * r);
        if (cap->direction == 0) px.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (cap->direction == 2) px.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else px.shape = std::make_unique<btCapsuleShape>(r, cyl);
    } else if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
        const std::string fault = m->Validate();
        if (!fault.empty()) {
            log.Error("MeshCollider on " + c.gameObject()->Path() + ": " + fault + "; it collides as nothing");
            px.shape = std::make_unique<btEmptyShape>();
            return;
        }
        px.meshVertices.clear();
        const Vector3 signedScale = c.transform()->lossyScale();
        for (const Vector3& v : m->vertices) {
            const Vector3 w = v * signedScale;
            px.meshVertices.insert(px.meshVertices.end(), {w.x, w.y, w.z});
        }
        if (hull) {
            auto h = std::make_unique<btConvexHullShape>(px.meshVertices.data(), static_cast<int>(m->vertices.size()),
                                                         static_cast<int>(3 * sizeof(btScalar)));
            h->optimizeConvexHull();
            px.shape = std::move(h);
        } else {
            px.meshIndices = m->triangles;
            btIndexedMesh mesh;
            mesh.m_numTriangles = static_cast<int>(px.meshIndices.size() / 3);
            mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(px.meshIndices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = static_cast<int>(m->vertices.size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(px.meshVertices.data());
            mesh.m_vertexStride = 3 * sizeof(btScalar);
            px.meshArray = std::make_unique<btTriangleIndexVertexArray>();
            px.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
            px.shape = std::make_unique<btBvhTriangleMeshShape>(px.meshArray.get(), true);
        }
    } else {
        px.shape = std::make_unique<btEmptyShape>();
    }
}

}  // namespace

// ---- The world -----------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bt_(std::make_unique<Bullet>(engine.workers())) {}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world only at engine teardown: cut them loose.
    for (Collider* c : colliders_) {
        if (c->proxy_ && c->proxy_->object) bt_->world.removeCollisionObject(c->proxy_->object.get());
        delete c->proxy_;
        c->proxy_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->proxy_->inWorld) bt_->world.removeRigidBody(rb->proxy_->body.get());
        delete rb->proxy_;
        rb->proxy_ = nullptr;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return bt_->world; }

btRigidBody* PhysicsWorld::bulletBody(const Rigidbody& rb) const { return rb.proxy_ ? rb.proxy_->body.get() : nullptr; }

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    for (Rigidbody* rb : bodies_) rb->proxy_->body->activate(true);
}

void PhysicsWorld::OnSceneCleared() {
    pairs_.clear();
    ++pairsBuild_;  // no collider's places in the old list hold any more
}

namespace {
// What PhysicsWorld::ColliderOf answers, for the contact walk to inline.
inline Collider* ColliderFor(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(object->getUserPointer())->collider;
    if (object->getUserIndex() == kBodyObject) {
        auto* body = static_cast<BodyProxy*>(object->getUserPointer());
        if (!body->usesCompound) return body->children.empty() ? nullptr : body->children.front()->collider;
        if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size()))
            return body->children[static_cast<std::size_t>(childIndex)]->collider;
    }
    return nullptr;
}
}  // namespace

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    return ColliderFor(object, childIndex);
}

inline Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    if (c.proxy_) {
        if (c.proxy_->body) return c.proxy_->body->rb;
        // Scenery at the root stays scenery until a body joins its object
        // (AddBody rehomes it) or it is given a parent.
        if (!c.transform()->parent()) return nullptr;
    }
    // A body in the world sits on one of the objects the world counts: none
    // above, none found (no search of every parent's components).
    return bt_->UnderABody(*c.transform()) ? c.attachedRigidbody() : nullptr;
}

// ---- Membership ------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.proxy_) return;
    c.proxy_ = new ColliderProxy;
    c.proxy_->collider = &c;
    auto at = std::lower_bound(colliders_.begin(), colliders_.end(), &c, [](Collider* a, Collider* b) {
        return a->creationOrder() < b->creationOrder();
    });
    colliders_.insert(at, &c);
    Home(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.proxy_) return;
    SendExits(c);
    if (!c.proxy_) return;  // an exit handler already took it out
    Unhome(c);
    if (c.proxy_->waiting) std::erase(waiting_, &c);
    // The list is in creation order: found by halving, not by a walk.
    auto at = std::lower_bound(colliders_.begin(), colliders_.end(), &c, [](Collider* a, Collider* b) {
        return a->creationOrder() < b->creationOrder();
    });
    if (at != colliders_.end() && *at == &c) colliders_.erase(at);
    else colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    delete c.proxy_;
    c.proxy_ = nullptr;
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    if (!c.proxy_) return;
    Unhome(c);
    Home(c);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto* px = new BodyProxy;
    px->rb = &rb;
    rb.proxy_ = px;
    px->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, px->empty.get());
    px->body = std::make_unique<btRigidBody>(info);
    px->body->setUserIndex(kBodyObject);
    px->body->setUserPointer(px);
    // No gyroscopic forces: game bodies spin as their velocities say, and the
    // implicit gyroscopic solve is a good share of integrating each body.
    px->body->setFlags((px->body->getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    px->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    px->body->setLinearVelocity(ToBt(rb.velocity));
    px->body->setAngularVelocity(ToBt(rb.angularVelocity));
    px->writtenVelocity = rb.velocity;
    px->writtenAngular = rb.angularVelocity;
    bodies_.push_back(&rb);
    ++bt_->bodyObjects[rb.gameObject()];
    RebuildBody(*px);
    // Colliders below that were scenery (or another body's) now move with this one.
    // Their contacts end first: the touched object and the receivers change.
    std::vector<Ref<Collider>> joining;
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>())
        if (c->proxy_ && c->attachedRigidbody() == &rb && c->proxy_->body != px) joining.emplace_back(c);
    for (const Ref<Collider>& c : joining)
        if (c && c->proxy_) SendExits(*c.get());
    if (rb.proxy_ != px) return;  // an exit handler took the body out again
    for (const Ref<Collider>& c : joining)
        if (c && c->proxy_ && c->attachedRigidbody() == &rb && c->proxy_->body != px) {
            Unhome(*c.get());
            Home(*c.get());
        }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyProxy* px = rb.proxy_;
    if (!px) return;
    rb.proxy_ = nullptr;  // attachedRigidbody() no longer finds it
    if (auto it = bt_->bodyObjects.find(rb.gameObject()); it != bt_->bodyObjects.end() && --it->second == 0)
        bt_->bodyObjects.erase(it);
    // The body's contacts end now, while its colliders still move with it, so
    // that the body's object hears its exits and the other side is told the
    // body's object was touched (not a child's that is about to become scenery).
    // The colliders moving with it, in creation order (the body's own lists,
    // not a walk over the world's colliders).
    auto withBody = [px] {
        std::vector<Collider*> out;
        for (ColliderProxy* c : px->children) out.push_back(c->collider);
        for (ColliderProxy* c : px->triggers) out.push_back(c->collider);
        std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->creationOrder() < b->creationOrder(); });
        return out;
    };
    std::vector<Ref<Collider>> leaving;
    for (Collider* c : withBody()) leaving.emplace_back(c);
    for (const Ref<Collider>& c : leaving)
        if (c && c->proxy_) SendExits(*c.get());
    const std::vector<Collider*> moved = withBody();
    // The body goes: its compound is not rebuilt for each child leaving it.
    for (Collider* c : moved) {
        ColliderProxy& cp = *c->proxy_;
        if (cp.solidChild) {
            cp.solidChild = false;
            cp.body = nullptr;
        } else {
            Unhome(*c);
        }
    }
    px->children.clear();
    if (px->inWorld) bt_->world.removeRigidBody(px->body.get());
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    delete px;
    for (Collider* c : moved) {
        if (c->gameObject()->activeInHierarchy()) {
            Home(*c);
        } else {
            // Its object is switching off or going away (a shot removed whole):
            // the collider leaves next, so it is not built as scenery now; it
            // is homed before the next step or query if it stays after all.
            c->proxy_->waiting = true;
            waiting_.push_back(c);
        }
    }
}

void PhysicsWorld::HomeWaiting() {
    if (waiting_.empty()) return;
    const std::vector<Collider*> waiting = waiting_;  // Home takes each off the list
    for (Collider* c : waiting)
        if (c->proxy_ && c->proxy_->waiting) Home(*c);
}

void PhysicsWorld::Home(Collider& c) {
    ColliderProxy& px = *c.proxy_;
    if (px.waiting) {
        px.waiting = false;
        std::erase(waiting_, &c);
    }
    Rigidbody* rb = c.isCharacterController() ? nullptr : c.attachedRigidbody();
    BodyProxy* body = rb ? rb->proxy_ : nullptr;
    px.body = body;
    px.trigger = c.isTrigger && !c.isCharacterController();
    px.solidChild = body && !px.trigger;
    px.lastPosition = c.worldCenter();
    px.lastRotation = c.worldRotation();
    if (px.solidChild) {
        body->children.push_back(&px);
        RebuildBody(*body);
        return;
    }
    if (body) body->triggers.push_back(&px);
    BuildShape(px, false, engine_.log());
    px.object = std::make_unique<btCollisionObject>();
    px.object->setCollisionShape(px.shape.get());
    px.object->setUserIndex(kColliderObject);
    px.object->setUserPointer(&px);
    px.object->setWorldTransform(Pose(px.lastPosition, px.lastRotation));
    int flags = px.object->getCollisionFlags();
    int group = kStatic;
    if (c.isCharacterController()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = kKinematic;
    } else if (px.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE |
                 (body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
        group = body ? kTriggerBody : kTriggerStatic;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    px.object->setCollisionFlags(flags);
    // Scenery rests: Bullet then skips its bounds each step (moves refresh them).
    px.object->forceActivationState(group == kStatic || group == kTriggerStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    bt_->world.addCollisionObject(px.object.get(), group, MaskOf(group));
}

void PhysicsWorld::Unhome(Collider& c) {
    ColliderProxy& px = *c.proxy_;
    if (px.solidChild && px.body) {
        auto& kids = px.body->children;
        kids.erase(std::remove(kids.begin(), kids.end(), &px), kids.end());
        px.solidChild = false;
        RebuildBody(*px.body);
    } else {
        if (px.object) {
            bt_->world.removeCollisionObject(px.object.get());
            px.object.reset();
        }
        if (px.body) std::erase(px.body->triggers, &px);
    }
    px.body = nullptr;
}

void PhysicsWorld::RebuildBody(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.inWorld) bt_->world.removeRigidBody(&body);
    b.inWorld = false;
    const Transform& t = *rb.transform();
    const Vector3 bodyPos = t.position();
    const Quaternion bodyRot = t.rotation();
    const Quaternion invRot = glm::inverse(bodyRot);
    const bool kinematic = rb.isKinematic;
    const bool hull = !kinematic;  // triangle meshes cannot be simulated: dynamic bodies use the hull

    for (ColliderProxy* child : b.children) {
        if (!child->shape || !(child->key == KeyOf(*child->collider, hull))) BuildShape(*child, hull, engine_.log());
        child->relative = Pose(invRot * (child->collider->worldCenter() - bodyPos), invRot * child->collider->worldRotation());
        child->lastPosition = child->collider->worldCenter();
        child->lastRotation = child->collider->worldRotation();
    }
    btCollisionShape* shape = b.empty.get();
    b.usesCompound = false;
    b.compound.reset();
    if (b.children.size() == 1 && b.children[0]->relative.getOrigin().length2() < 1e-12f &&
        b.children[0]->relative.getRotation().getAngle() < 1e-6f) {
        shape = b.children[0]->shape.get();
    } else if (!b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (ColliderProxy* child : b.children) b.compound->addChildShape(child->relative, child->shape.get());
        b.usesCompound = true;
        shape = b.compound.get();
    }
    body.setCollisionShape(shape);
    body.setWorldTransform(Pose(bodyPos, bodyRot));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    b.writtenPosition = bodyPos;
    b.writtenRotation = bodyRot;

    float mass = rb.mass;
    if (!(mass >= kMinMass)) {
        if (!b.massWarned)
            engine_.log().Warning("Rigidbody on " + rb.gameObject()->Path() + ": mass " + std::to_string(rb.mass) +
                                  " is not above 0; simulating with " + std::to_string(kMinMass));
        b.massWarned = true;
        mass = kMinMass;
    }
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    int group = kDynamic;
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        group = kKinematic;
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.children.empty()) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        else shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        // Fast, small bodies (projectiles) sweep instead of tunnelling through walls.
        btVector3 centre;
        btScalar radius = 0;
        shape->getBoundingSphere(centre, radius);
        body.setCcdMotionThreshold(b.children.empty() ? 0 : radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.4f);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    b.kinematic = kinematic;
    b.mass = rb.mass;
    b.constraints = rb.constraints;
    body.setLinearFactor(LinearFactor(rb.constraints));
    body.setAngularFactor(AngularFactor(rb.constraints));
    b.useGravity = rb.useGravity;
    b.gravity = gravity_;
    body.setGravity(ToBt(rb.useGravity && !kinematic ? gravity_ : Vector3(0)));
    // A body without colliders still moves but meets nothing.
    const int mask = b.children.empty() ? 0 : MaskOf(group);
    bt_->world.addRigidBody(&body, b.children.empty() ? 0 : group, mask);
    b.inWorld = true;
}

// ---- The step ------------------------------------------------------------------

void PhysicsWorld::CheckColliders(float step) {
    HomeWaiting();
    // A collider whose body, trigger flag or shape changed is taken out and put back.
    std::vector<Collider*> rehome;
    std::vector<Ref<Collider>> moving;  // to another body or to/from trigger: contacts end
    std::vector<BodyProxy*> rebuild;
    for (Collider* c : colliders_) {
        ColliderProxy& px = *c->proxy_;
        // A collider on its body's own object keeps that body until one of them leaves
        // (AddBody and RemoveBody rehome it); others may have been reparented.
        BodyProxy* body = px.body;
        // A root object's collider gains or loses a body only as bodies come
        // and go on its own object (AddBody and RemoveBody rehome it) or when
        // it is given a parent.
        const bool settled = body ? body->rb->gameObject() == c->gameObject() : !c->transform()->parent();
        if (!settled) {
            Rigidbody* rb = c->isCharacterController() || !bt_->UnderABody(*c->transform()) ? nullptr
                                                                                            : c->attachedRigidbody();
            body = rb ? rb->proxy_ : nullptr;
        }
        const bool trigger = c->isTrigger && !c->isCharacterController();
        if (body != px.body || trigger != px.trigger) {
            moving.emplace_back(c);
            continue;
        }
        if (px.solidChild) {
            const bool hull = !px.body->rb->isKinematic;
            bool changed = !(px.key == KeyOf(*c, hull));
            if (!changed && c->gameObject() != px.body->rb->gameObject()) {
                // A child object moved relative to its body.
                const Transform& bt = *px.body->rb->transform();
                const Quaternion inv = glm::inverse(bt.rotation());
                const Vector3 rel = inv * (c->worldCenter() - bt.position());
                changed = glm::length(rel - FromBt(px.relative.getOrigin())) > kPoseEpsilon;
            }
            if (changed && std::find(rebuild.begin(), rebuild.end(), px.body) == rebuild.end()) rebuild.push_back(px.body);
            continue;
        }
        ReadVolume(px, *c);
        if (!(px.key == KeyOf(*c, false, px.readScale))) {
            rehome.push_back(c);
            continue;
        }
        const Vector3 p = px.readPosition;
        const Quaternion q = px.readRotation;
        if (!SamePose(p, q, px.lastPosition, px.lastRotation)) {
            px.object->setWorldTransform(Pose(p, q));
            bt_->world.updateSingleAabb(px.object.get());
            px.lastPosition = p;
            px.lastRotation = q;
        }
    }
    for (Collider* c : rehome) {
        Unhome(*c);
        Home(*c);
    }
    for (BodyProxy* b : rebuild) RebuildBody(*b);
    // A trigger that turns solid (or back), or a collider that changed body, starts
    // its contacts afresh: exits now, enters after the step.
    for (const Ref<Collider>& c : moving)
        if (c && c->proxy_) SendExits(*c.get());
    for (const Ref<Collider>& c : moving)
        if (c && c->proxy_) {
            Unhome(*c.get());
            Home(*c.get());
        }
}

void PhysicsWorld::SyncBeforeStep(float step) {
    CheckColliders(step);
    for (Rigidbody* rb : bodies_) {
        BodyProxy& b = *rb->proxy_;
        btRigidBody& body = *b.body;
        if (rb->isKinematic != b.kinematic || rb->mass != b.mass) {
            RebuildBody(b);
        }
        if (rb->constraints != b.constraints) {
            b.constraints = rb->constraints;
            body.setLinearFactor(LinearFactor(rb->constraints));
            body.setAngularFactor(AngularFactor(rb->constraints));
            body.activate(true);
        }
        if (rb->useGravity != b.useGravity || b.gravity != gravity_) {
            b.useGravity = rb->useGravity;
            b.gravity = gravity_;
            body.setGravity(ToBt(rb->useGravity && !rb->isKinematic ? gravity_ : Vector3(0)));
            body.activate(true);
        }
        Transform& t = *rb->transform();
        if (rb->hasMoveTarget_) t.SetPosition(rb->moveTarget_);
        if (rb->hasRotationTarget_) t.SetRotation(rb->rotationTarget_);
        rb->hasMoveTarget_ = rb->hasRotationTarget_ = false;
        Vector3 pos;
        Quaternion rot;
        ReadPose(b, t, pos, rot);

        // A body asleep, still, unpushed and unmoved by the game stays as Bullet holds it.
        if (!b.kinematic && body.getActivationState() == ISLAND_SLEEPING && !rb->sleepRequested_ &&
            !rb->wakeRequested_ && IsZero(rb->velocity) && IsZero(rb->angularVelocity) && IsZero(b.writtenVelocity) &&
            IsZero(b.writtenAngular) && IsZero(rb->force_) && IsZero(rb->acceleration_) && IsZero(rb->torque_) &&
            IsZero(rb->angularAcceleration_) && IsZero(rb->torqueImpulse_) && IsZero(rb->angularVelocityChange_) &&
            SamePose(pos, rot, b.writtenPosition, b.writtenRotation)) {
            b.preStepVelocity = Vector3(0);
            continue;
        }
        if (b.kinematic) {
            // Bullet derives the kinematic velocity from the pose change over the step.
            b.preStepVelocity = step > 0 ? (pos - b.writtenPosition) / step : Vector3(0);
            body.setWorldTransform(Pose(pos, rot));
            b.writtenPosition = pos;
            b.writtenRotation = rot;
            rb->force_ = rb->acceleration_ = rb->torque_ = rb->angularAcceleration_ = Vector3(0);
            rb->torqueImpulse_ = rb->angularVelocityChange_ = Vector3(0);
            continue;
        }
        bool wake = false;
        if (!SamePose(pos, rot, b.writtenPosition, b.writtenRotation)) {
            body.setWorldTransform(Pose(pos, rot));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            b.writtenPosition = pos;
            b.writtenRotation = rot;
            wake = true;
        }
        // A write to the velocity fields since the last step, or a force, wakes a sleeping body.
        if (rb->velocity != b.writtenVelocity || rb->angularVelocity != b.writtenAngular) wake = true;
        const btVector3 lf = LinearFactor(rb->constraints);
        const btVector3 af = AngularFactor(rb->constraints);
        const float m = std::max(rb->mass, kMinMass);
        Vector3 v = rb->velocity + (rb->force_ / m + rb->acceleration_) * step;
        const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
        Vector3 w = rb->angularVelocity + rb->angularVelocityChange_ + rb->angularAcceleration_ * step +
                    FromBt(invI * ToBt(rb->torque_ * step + rb->torqueImpulse_));
        v *= 1.0f / (1.0f + std::max(0.0f, rb->drag) * step);
        w *= 1.0f / (1.0f + std::max(0.0f, rb->angularDrag) * step);
        v = Filter(v, lf);
        w = Filter(w, af);
        rb->force_ = rb->acceleration_ = rb->torque_ = rb->angularAcceleration_ = Vector3(0);
        rb->torqueImpulse_ = rb->angularVelocityChange_ = Vector3(0);
        if (rb->sleepRequested_) {
            v = w = Vector3(0);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setActivationState(ISLAND_SLEEPING);
            rb->sleepRequested_ = false;
            wake = false;
        }
        if (rb->wakeRequested_) wake = true;
        rb->wakeRequested_ = false;
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        rb->velocity = v;
        rb->angularVelocity = w;
        b.preStepVelocity = v;
        if (wake) body.activate(true);
    }
    // What Bullet's step will leave alone: pairs of resting bodies and scenery.
    for (Rigidbody* rb : bodies_) rb->proxy_->restedInStep = !rb->proxy_->body->isActive();
}

void PhysicsWorld::WriteBackAfterStep(float step) {
    for (Rigidbody* rb : bodies_) {
        BodyProxy& b = *rb->proxy_;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            rb->velocity = FromBt(body.getLinearVelocity());
            rb->angularVelocity = FromBt(body.getAngularVelocity());
            continue;
        }
        // Bullet neither moves a sleeping body nor lets it keep a velocity; one that
        // the game placed before the step woke up, so the pose written then holds.
        if (body.getActivationState() != ISLAND_SLEEPING) {
            const btTransform& pose = body.getWorldTransform();
            const Vector3 p = FromBt(pose.getOrigin());
            const Quaternion q = glm::normalize(FromBt(pose.getRotation()));
            if (!SamePose(p, q, b.writtenPosition, b.writtenRotation)) {
                Transform& t = *rb->transform();
                t.SetPositionAndRotation(p, q);
                // As the transform holds it: the next step's check then reads nothing.
                ReadPose(b, t, b.writtenPosition, b.writtenRotation);
            }
        }
        rb->velocity = FromBt(body.getLinearVelocity());
        rb->angularVelocity = FromBt(body.getAngularVelocity());
        b.writtenVelocity = rb->velocity;
        b.writtenAngular = rb->angularVelocity;
    }
}

void PhysicsWorld::OnFixedStep(float step) {
    SyncBeforeStep(step);
    bt_->world.stepSimulation(step, 0, step);
    ++stepCount_;
    WriteBackAfterStep(step);
    aabbsStale_ = true;
    UpdateContacts();
}

void PhysicsWorld::PrepareQueries() {
    HomeWaiting();
    if (aabbsStale_) {
        // Only simulated bodies awake in the step moved in it: everything else
        // was placed before the step and its box is current. Visited in the
        // world's own order, as a full update would.
        const btCollisionObjectArray& objects = bt_->world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject() &&
                o->isActive())
                bt_->world.updateSingleAabb(o);
        }
        aabbsStale_ = false;
    }
}

// ---- Contacts ------------------------------------------------------------------

inline Vector3 PhysicsWorld::VelocityOf(const Collider& c) const {
    // A controller never moves with a body (Home gives it none).
    if (c.proxy_ && c.proxy_->body) return c.proxy_->body->preStepVelocity;
    if (c.isCharacterController()) return static_cast<const CharacterController&>(c).velocity();
    return Vector3(0);
}

void PhysicsWorld::UpdateContacts() {
    // Touching points of this step, as runs of one manifold's points on one
    // pair of colliders, sorted by pair key (a pair's points keep Bullet's
    // order) and compared with the previous step's pairs in one walk. The
    // scratch lists and each pair's contact list keep their storage from step
    // to step, so a steady scene allocates nothing.
    std::vector<PointRun>& runs = runScratch_;
    std::vector<RawContact>& points = contactScratch_;
    runs.clear();
    points.clear();
    btDispatcher& dispatcher = *bt_->world.getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    // An object stands for one collider unless it is a body's compound shape,
    // where each point names its child.
    auto single = [](const btCollisionObject* o) {
        return o->getUserIndex() != kBodyObject || !static_cast<const BodyProxy*>(o->getUserPointer())->usesCompound;
    };
    // Bullet updates a manifold only when one of its objects is awake: a
    // manifold of resting bodies and scenery holds the points it held.
    auto rested = [](const btCollisionObject* o) {
        if (o->getUserIndex() == kBodyObject) return static_cast<const BodyProxy*>(o->getUserPointer())->restedInStep;
        return o->getUserIndex() == kColliderObject && !o->isActive();
    };
    const bool lastRunsHold = lastRunsBuild_ == pairsBuild_;
    Collider* c0 = nullptr;
    Collider* c1 = nullptr;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false, swap = false;
    PairKey key{0, 0};
    auto resolve = [&](const btPersistentManifold& m, int index0, int index1) {
        c0 = ColliderFor(m.getBody0(), index0);
        c1 = ColliderFor(m.getBody1(), index1);
        if (!c0 || !c1 || c0 == c1) return false;
        trigger = c0->proxy_->trigger || c1->proxy_->trigger;
        swap = c1->creationOrder() < c0->creationOrder();
        a = swap ? c1 : c0;
        b = swap ? c0 : c1;
        key = PairKey{a->creationOrder(), b->creationOrder()};
        return true;
    };
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const std::size_t manifoldRuns = runs.size();  // runs of this manifold start here
        const bool perPoint = !single(m->getBody0()) || !single(m->getBody1());
        if (!perPoint && !resolve(*m, -1, -1)) continue;
        if (!perPoint && lastRunsHold && manifoldRuns < lastRuns_.size()) {
            // The same manifold as the only run of its pair in the last build,
            // untouched by the step: the pair keeps its points.
            const RunPlace& last = lastRuns_[manifoldRuns];
            if (last.manifold == m && last.sole && last.key == key && !pairs_[last.slot].second.ended &&
                rested(m->getBody0()) && rested(m->getBody1())) {
                PointRun& run = runs.emplace_back(PointRun{key, a, b, trigger, 0, 0, static_cast<std::uint32_t>(manifoldRuns)});
                run.kept = true;
                run.manifold = m;
                continue;
            }
        }
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (perPoint && !resolve(*m, pt.m_index0, pt.m_index1)) continue;
            if (pt.getDistance() > (trigger ? kTriggerTouch : kSolidTouch)) continue;
            if (runs.size() == manifoldRuns || !(runs.back().key == key)) {
                runs.push_back(PointRun{key, a, b, trigger, static_cast<std::uint32_t>(points.size()), 0,
                                        static_cast<std::uint32_t>(runs.size())});
                runs.back().manifold = m;
            }
            if (trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            RawContact& rc = points.emplace_back();
            rc.distance = pt.getDistance();
            rc.onA = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            rc.onB = FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            const Vector3 n = FromBt(pt.m_normalWorldOnB);
            rc.normal = swap ? -n : n;
            ++runs.back().count;
        }
    }
    // Taken out of their slots while callbacks run (a callback stepping the
    // world again then works on lists of its own).
    auto enters = std::move(enterScratch_);
    auto stays = std::move(stayScratch_);
    enters.clear();
    stays.clear();
    std::vector<Pair> exits = std::move(exitScratch_);
    exits.clear();
    if (RefreshSteadyPairs(stays)) {
        DeliverBuild(pairsBuild_, enters, stays, exits);
        return;
    }

    // Kept runs take their points from their pairs of the last build, which
    // the walk below moves on.
    for (PointRun& run : runs)
        if (run.kept) {
            const std::vector<RawContact>& held = pairs_[lastRuns_[run.order].slot].second.contacts;
            run.first = static_cast<std::uint32_t>(points.size());
            run.count = static_cast<std::uint32_t>(held.size());
            points.insert(points.end(), held.begin(), held.end());
            run.kept = false;
        }
    // In place, with no buffer to allocate as a stable sort would.
    std::sort(runs.begin(), runs.end(), [](const PointRun& x, const PointRun& y) {
        return x.key < y.key || (x.key == y.key && x.order < y.order);
    });
    lastRuns_.resize(runs.size());

    std::vector<std::pair<PairKey, Pair>>& next = pairScratch_;
    next.clear();
    const std::uint64_t build = ++pairsBuild_;
    std::size_t o = 0;
    for (std::size_t i = 0; i < runs.size();) {
        const PointRun& first = runs[i];
        std::size_t end = i + 1;
        while (end < runs.size() && runs[end].key == first.key) ++end;
        for (; o < pairs_.size() && pairs_[o].first < first.key; ++o)
            if (!pairs_[o].second.ended) exits.push_back(std::move(pairs_[o].second));
        if (o < pairs_.size() && pairs_[o].first == first.key && !pairs_[o].second.ended) {
            stays.push_back({first.key, static_cast<std::uint32_t>(next.size())});
            next.push_back(std::move(pairs_[o++]));
        } else {
            if (o < pairs_.size() && pairs_[o].first == first.key) ++o;  // ended: met afresh
            enters.push_back({first.key, static_cast<std::uint32_t>(next.size())});
            next.emplace_back(first.key, Pair{});
            next.back().second.a = Ref<Collider>(first.a);
            next.back().second.b = Ref<Collider>(first.b);
        }
        Pair& pair = next.back().second;
        pair.trigger = first.trigger;
        pair.relativeVelocity = VelocityOf(*first.b) - VelocityOf(*first.a);
        pair.contacts.clear();
        if (!first.trigger)
            for (std::size_t k = i; k < end; ++k)
                pair.contacts.insert(pair.contacts.end(), points.begin() + runs[k].first,
                                     points.begin() + runs[k].first + runs[k].count);
        const auto slot = static_cast<std::uint32_t>(next.size() - 1);
        for (std::size_t k = i; k < end; ++k)
            lastRuns_[runs[k].order] = RunPlace{first.key, slot, runs[k].manifold, k == i, end == i + 1};
        for (Collider* c : {first.a, first.b}) {
            ColliderProxy& px = *c->proxy_;
            if (px.pairedIn != build) {
                px.pairedIn = build;
                px.pairSlots.clear();
            }
            px.pairSlots.push_back(slot);
        }
        i = end;
    }
    for (; o < pairs_.size(); ++o)
        if (!pairs_[o].second.ended) exits.push_back(std::move(pairs_[o].second));
    pairs_.swap(next);
    next.clear();
    lastRunsBuild_ = build;
    DeliverBuild(build, enters, stays, exits);
}

bool PhysicsWorld::RefreshSteadyPairs(std::vector<std::pair<PairKey, std::uint32_t>>& stays) {
    const std::vector<PointRun>& runs = runScratch_;
    if (lastRunsBuild_ != pairsBuild_ || runs.size() != lastRuns_.size() || runs.empty()) return false;
    for (std::size_t r = 0; r < runs.size(); ++r)
        if (!(runs[r].key == lastRuns_[r].key) || pairs_[lastRuns_[r].slot].second.ended) return false;
    // The same pairs as the last build, each met by the same runs: a pair's
    // runs come in manifold order, as the sorted build would take them.
    const std::uint64_t build = ++pairsBuild_;
    const RawContact* points = contactScratch_.data();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const PointRun& run = runs[r];
        Pair& pair = pairs_[lastRuns_[r].slot].second;
        pair.trigger = run.trigger;
        pair.relativeVelocity = VelocityOf(*run.b) - VelocityOf(*run.a);
        lastRuns_[r].manifold = run.manifold;
        if (lastRuns_[r].firstOfPair && !run.kept) pair.contacts.clear();
        if (!run.trigger && !run.kept)
            for (std::uint32_t k = run.first; k < run.first + run.count; ++k) pair.contacts.push_back(points[k]);
        // Every collider keeps its places in the list: only the build is new.
        run.a->proxy_->pairedIn = build;
        run.b->proxy_->pairedIn = build;
    }
    for (std::size_t slot = 0; slot < pairs_.size(); ++slot)
        stays.push_back({pairs_[slot].first, static_cast<std::uint32_t>(slot)});
    lastRunsBuild_ = build;
    return true;
}

void PhysicsWorld::DeliverBuild(std::uint64_t build, std::vector<std::pair<PairKey, std::uint32_t>>& enters,
                                std::vector<std::pair<PairKey, std::uint32_t>>& stays, std::vector<Pair>& exits) {
    for (int phase = 0; phase < 2; ++phase)
        for (const auto& [key, slot] : phase == 0 ? enters : stays) {
            // Callbacks only mark pairs as ended, unless one stepped the world again.
            Pair* pair = pairsBuild_ == build ? (pairs_[slot].second.ended ? nullptr : &pairs_[slot].second) : FindPair(key);
            if (!pair) continue;  // ended by an earlier callback
            Deliver(*pair, phase);
        }
    for (const Pair& pair : exits) Deliver(pair, 2);
    exits.clear();
    enterScratch_ = std::move(enters);
    stayScratch_ = std::move(stays);
    exitScratch_ = std::move(exits);
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(const PairKey& key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const auto& entry, const PairKey& k) { return entry.first < k; });
    return it != pairs_.end() && it->first == key && !it->second.ended ? &it->second : nullptr;
}

void PhysicsWorld::SendExits(Collider& c) {
    ColliderProxy& px = *c.proxy_;
    if (px.pairedIn != pairsBuild_) return;  // in no pair now
    px.pairedIn = 0;                          // nor after this
    // The collider's own places in the list, not a walk over every pair.
    // Ended pairs stay in place, marked, until the next build drops them: the
    // others are not moved up for every collider that leaves.
    std::vector<Pair> ended;
    ended.reserve(px.pairSlots.size());
    for (std::uint32_t slot : px.pairSlots) {
        Pair& pair = pairs_[slot].second;
        if (pair.ended) continue;
        ended.push_back(std::move(pair));
        pair.ended = true;
    }
    for (const Pair& pair : ended) Deliver(pair, 2);
}

namespace {
Behaviour::ContactHook HookKind(bool trigger, int phase) {
    using H = Behaviour::ContactHook;
    if (trigger) return phase == 0 ? H::TriggerEnter : phase == 1 ? H::TriggerStay : H::TriggerExit;
    return phase == 0 ? H::CollisionEnter : phase == 1 ? H::CollisionStay : H::CollisionExit;
}
}  // namespace

inline bool PhysicsWorld::HasReceivers(Collider& self, Behaviour::ContactHook kind) const {
    GameObject* own = self.gameObject();
    for (const auto& comp : own->components())
        if (comp->handlesContact(kind)) return true;
    Rigidbody* rb = BodyOf(self);
    if (rb && rb->gameObject() != own)
        for (const auto& comp : rb->gameObject()->components())
            if (comp->handlesContact(kind)) return true;
    return false;
}

void PhysicsWorld::Deliver(const Pair& pair, int phase) {
    Collider* ca = pair.a.get();
    Collider* cb = pair.b.get();
    if (!ca || !cb) return;
    // Most pairs have nobody listening on either side: nothing to prepare.
    const Behaviour::ContactHook kind = HookKind(pair.trigger, phase);
    if (!HasReceivers(*ca, kind) && !HasReceivers(*cb, kind)) return;
    // Callbacks may end this pair (and free `pair`): take what is needed first.
    const Ref<Collider> a = pair.a, b = pair.b;
    const bool trigger = pair.trigger;
    const Vector3 relativeVelocity = pair.relativeVelocity;
    std::vector<RawContact> contacts;
    if (!trigger) contacts = pair.contacts;
    DeliverSide(*a.get(), *b.get(), trigger, relativeVelocity, contacts, true, phase);
    if (a && b) DeliverSide(*b.get(), *a.get(), trigger, relativeVelocity, contacts, false, phase);
}

void PhysicsWorld::DeliverSide(Collider& self, Collider& other, bool trigger, const Vector3& relativeVelocity,
                               const std::vector<RawContact>& contacts, bool selfIsA, int phase) {
    // Receivers: every component of the collider's object and of its body's
    // object, less those known not to take this hook.
    const Behaviour::ContactHook kind = HookKind(trigger, phase);
    std::vector<Ref<Behaviour>>& receivers = receiverScratch_[phase];
    receivers.clear();
    GameObject* own = self.gameObject();
    for (const auto& comp : own->components())
        if (comp->handlesContact(kind)) receivers.emplace_back(comp.get());
    Rigidbody* rb = BodyOf(self);
    if (rb && rb->gameObject() != own)
        for (const auto& comp : rb->gameObject()->components())
            if (comp->handlesContact(kind)) receivers.emplace_back(comp.get());
    if (receivers.empty()) return;
    // Callbacks may deliver further contacts (an exit from a removal): keep our list.
    std::vector<Ref<Behaviour>> mine;
    mine.swap(receivers);

    Ref<Collider> otherRef(&other);
    Ref<Collider> selfRef(&self);
    const char* hook = HookName(trigger, phase);
    if (trigger) {
        for (const Ref<Behaviour>& r : mine) {
            if (!otherRef || !selfRef) break;
            Behaviour* target = r.get();
            if (!target) continue;
            engine_.Guard(target, hook, [&] {
                if (phase == 0) target->OnTriggerEnter(other);
                else if (phase == 1) target->OnTriggerStay(other);
                else target->OnTriggerExit(other);
            });
        }
    } else {
        Collision col;
        col.collider = &other;
        Rigidbody* otherRb = BodyOf(other);
        col.rigidbody = otherRb;
        col.gameObject = otherRb ? otherRb->gameObject() : other.gameObject();
        col.transform = &col.gameObject->transform();
        col.relativeVelocity = selfIsA ? relativeVelocity : -relativeVelocity;
        col.contacts.reserve(contacts.size());
        for (const RawContact& rc : contacts) {
            ContactPoint cp;
            cp.point = selfIsA ? rc.onB : rc.onA;
            cp.normal = selfIsA ? rc.normal : -rc.normal;
            cp.separation = rc.distance;
            cp.thisCollider = &self;
            cp.otherCollider = &other;
            col.contacts.push_back(cp);
        }
        for (const Ref<Behaviour>& r : mine) {
            if (!otherRef || !selfRef) break;
            Behaviour* target = r.get();
            if (!target) continue;
            engine_.Guard(target, hook, [&] {
                if (phase == 0) target->OnCollisionEnter(col);
                else if (phase == 1) target->OnCollisionStay(col);
                else target->OnCollisionExit(col);
            });
        }
    }
    mine.clear();
    receivers.swap(mine);  // give the storage back for the next delivery
}

// ---- Queries -------------------------------------------------------------------

namespace {

bool LayerOk(const Collider* c, int mask) {
    const int layer = c->layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& world;
    const btCollisionObject* probe;
    bool triggers;
    std::vector<Collider*> found;
    OverlapCallback(const PhysicsWorld& w, const btCollisionObject* p, bool t) : world(w), probe(p), triggers(t) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || o->hasContactResponse();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 1e-4f) return 0;
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int index = probeFirst ? index1 : index0;
        if (index < 0) index = other->m_index;
        if (Collider* c = world.ColliderOf(other->getCollisionObject(), index)) found.push_back(c);
        return 0;
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    btVector3 from, to;
    int layerMask;
    bool triggers;
    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    RayCallback(const PhysicsWorld& w, const btVector3& f, const btVector3& t, int mask, bool trig)
        : world(w), from(f), to(t), layerMask(mask), triggers(trig) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || o->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ColliderOf(r.m_collisionObject, index);
        if (!c || !LayerOk(c, layerMask)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({c, static_cast<float>(r.m_hitFraction), n});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking: every hit is wanted
    }
};

RaycastHit MakeHit(Collider* c, const Vector3& origin, const Vector3& dir, float length, float fraction,
                   const btVector3& normal) {
    RaycastHit h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.gameObject = c->gameObject();
    h.transform = c->transform();
    h.distance = fraction * length;
    h.point = origin + dir * h.distance;
    h.normal = math::Normalized(FromBt(normal));
    return h;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!(radius >= 0)) return out;
    PrepareQueries();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(*this, &probe, triggers == QueryTriggers::Collide);
    bt_->world.contactTest(&probe, cb);
    for (Collider* c : cb.found)
        if (LayerOk(c, layerMask)) out.push_back(c);
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->creationOrder() < b->creationOrder(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    const Vector3 dir = math::Normalized(direction);
    if (dir == Vector3(0) || !(maxDistance > 0)) return out;
    PrepareQueries();
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(*this, from, to, layerMask, triggers == QueryTriggers::Collide);
    bt_->world.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.collider->creationOrder() < b.collider->creationOrder();
    });
    for (const auto& h : cb.hits) {
        bool seen = false;
        for (const RaycastHit& o : out) seen = seen || o.collider == h.collider;
        if (!seen) out.push_back(MakeHit(h.collider, origin, dir, length, h.fraction, h.normal));
    }
    return out;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit,
                           int layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (all.empty()) return false;
    if (hit) *hit = all.front();
    return true;
}

// ---- Debug view ------------------------------------------------------------------

std::vector<ContactPairInfo> PhysicsWorld::ContactPairs() const {
    std::vector<ContactPairInfo> out;
    for (const auto& [key, pair] : pairs_) {
        if (pair.ended || !pair.a.get() || !pair.b.get()) continue;
        out.push_back({pair.a.get(), pair.b.get(), pair.trigger, static_cast<int>(pair.contacts.size())});
    }
    return out;
}

std::vector<ColliderInfo> PhysicsWorld::Colliders() const {
    std::vector<ColliderInfo> out;
    for (Collider* c : colliders_) {
        ColliderInfo info;
        info.collider = c;
        info.body = c->proxy_->body ? c->proxy_->body->rb : nullptr;
        info.bounds = c->bounds();
        info.trigger = c->proxy_->trigger;
        out.push_back(info);
    }
    return out;
}

void PhysicsWorld::SyncController(CharacterController& cc) {
    if (!cc.proxy_ || !cc.proxy_->object) return;
    ColliderProxy& px = *cc.proxy_;
    px.lastPosition = cc.worldCenter();
    px.lastRotation = cc.worldRotation();
    px.object->setWorldTransform(Pose(px.lastPosition, px.lastRotation));
    bt_->world.updateSingleAabb(px.object.get());
}

std::vector<Collider*> StaticColliders(Engine& engine, bool includeKinematic) {
    std::vector<Collider*> out;
    PhysicsWorld* world = engine.FindSystem<PhysicsWorld>();
    if (!world) return out;
    for (const ColliderInfo& info : world->Colliders())
        if (!info.trigger && info.collider->isStatic(includeKinematic)) out.push_back(info.collider);
    return out;
}

}  // namespace platform
