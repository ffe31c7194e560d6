#include "platform/physics/IslandSolver.h"

#include <algorithm>

#include "platform/core/Workers.h"

namespace platform {

namespace {

// The island a joint is solved with: its first body's, or its second's when
// the first is static or kinematic (as Bullet files it).
int IslandOf(const btTypedConstraint* c) {
    const int a = c->getRigidBodyA().getIslandTag();
    return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}

// A body the solver writes to that belongs to no island, so that two islands
// may both reach it: a kinematic body (static ones are only read).
bool SharedAndWritten(const btCollisionObject* o) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    return rb && rb->isStaticOrKinematicObject() && (rb->getInvMass() != 0 || rb->isKinematicObject());
}

template <class T>
T* At(btAlignedObjectArray<T>& a, int i, int n) {
    return n ? &a[i] : nullptr;
}

}  // namespace

struct IslandSolver::Gather : btSimulationIslandManager::IslandCallback {
    IslandSolver& s;
    bool open = false;  // the last batch takes more islands
    explicit Gather(IslandSolver& solver) : s(solver) {}

    void Append(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                btTypedConstraint** constraints, int numConstraints) {
        if (!open) {
            Batch b;
            b.body0 = s.bodies_.size();
            b.manifold0 = s.manifolds_.size();
            b.constraint0 = s.constraints_.size();
            s.batches_.push_back(b);
            open = true;
        }
        Batch& b = s.batches_.back();
        for (int i = 0; i < numBodies; ++i) s.bodies_.push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) s.manifolds_.push_back(manifolds[i]);
        for (int i = 0; i < numConstraints; ++i) s.constraints_.push_back(constraints[i]);
        b.bodies += numBodies;
        b.manifolds += numManifolds;
        b.constraints += numConstraints;
        if (b.manifolds + b.constraints > kBatchWork) open = false;
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override {
        btAlignedObjectArray<btTypedConstraint*>& sorted = s.sorted_;
        if (islandId < 0) {  // islands not split: the whole world is one batch, with every joint
            open = false;
            Append(bodies, numBodies, manifolds, numManifolds, At(sorted, 0, sorted.size()), sorted.size());
            open = false;
            return;
        }
        // The island's joints: a run of the joints sorted by island.
        btTypedConstraint** begin = sorted.size() ? &sorted[0] : nullptr;
        btTypedConstraint** end = begin + sorted.size();
        btTypedConstraint** first =
            std::lower_bound(begin, end, islandId, [](const btTypedConstraint* c, int id) { return IslandOf(c) < id; });
        btTypedConstraint** last =
            std::upper_bound(first, end, islandId, [](int id, const btTypedConstraint* c) { return id < IslandOf(c); });
        Append(bodies, numBodies, manifolds, numManifolds, first, static_cast<int>(last - first));
    }
};

IslandSolver::IslandSolver(Workers& workers) : workers_(workers) {}

IslandSolver::~IslandSolver() = default;

void IslandSolver::Solve(btCollisionWorld& world, btSimulationIslandManager& islands,
                         btAlignedObjectArray<btTypedConstraint*>& constraints, const btContactSolverInfo& info,
                         btIDebugDraw* debugDraw) {
    sorted_.resize(0);
    for (int i = 0; i < constraints.size(); ++i) sorted_.push_back(constraints[i]);
    sorted_.quickSort([](const btTypedConstraint* a, const btTypedConstraint* b) { return IslandOf(a) < IslandOf(b); });

    bodies_.resize(0);
    manifolds_.resize(0);
    constraints_.resize(0);
    batches_.clear();
    Gather gather(*this);
    islands.buildAndProcessIslands(world.getDispatcher(), &world, &gather);
    Group();
    if (batches_.empty()) return;

    while (static_cast<int>(solvers_.size()) < workers_.slots())
        solvers_.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    btDispatcher* dispatcher = world.getDispatcher();
    workers_.Run(groupCount(), [&](int group, int slot) {
        for (int k = groupStart_[group]; k < groupStart_[group + 1]; ++k)
            SolveBatch(batches_[order_[k]], slot, info, debugDraw, dispatcher);
    });
}

void IslandSolver::SolveBatch(const Batch& b, int slot, const btContactSolverInfo& info, btIDebugDraw* debugDraw,
                              btDispatcher* dispatcher) {
    solvers_[slot]->solveGroup(At(bodies_, b.body0, b.bodies), b.bodies, At(manifolds_, b.manifold0, b.manifolds),
                               b.manifolds, At(constraints_, b.constraint0, b.constraints), b.constraints, info,
                               debugDraw, dispatcher);
}

void IslandSolver::Group() {
    const int n = static_cast<int>(batches_.size());
    parent_.resize(n);
    for (int i = 0; i < n; ++i) parent_[i] = i;
    auto root = [&](int i) {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    };
    // Batches reaching the same kinematic body join the group of the first
    // batch that reached it (the smaller index stays the root).
    kinematicBatch_.clear();
    auto reach = [&](const btCollisionObject* o, int batch) {
        if (!SharedAndWritten(o)) return;
        auto [at, fresh] = kinematicBatch_.emplace(o, batch);
        if (fresh) return;
        const int a = root(at->second), c = root(batch);
        if (a != c) parent_[std::max(a, c)] = std::min(a, c);
    };
    for (int i = 0; i < n; ++i) {
        const Batch& b = batches_[i];
        for (int m = b.manifold0; m < b.manifold0 + b.manifolds; ++m) {
            reach(manifolds_[m]->getBody0(), i);
            reach(manifolds_[m]->getBody1(), i);
        }
        for (int c = b.constraint0; c < b.constraint0 + b.constraints; ++c) {
            reach(&constraints_[c]->getRigidBodyA(), i);
            reach(&constraints_[c]->getRigidBodyB(), i);
        }
    }
    // Groups in the order of their first batches (a group's root is its
    // first batch), each group's batches in order.
    groupOf_.resize(n);
    groupStart_.assign(1, 0);
    for (int i = 0; i < n; ++i) {
        const int r = root(i);
        if (r == i) {
            groupOf_[i] = static_cast<int>(groupStart_.size()) - 1;
            groupStart_.push_back(0);
        } else {
            groupOf_[i] = groupOf_[r];
        }
        ++groupStart_[groupOf_[i] + 1];
    }
    for (std::size_t g = 1; g < groupStart_.size(); ++g) groupStart_[g] += groupStart_[g - 1];
    order_.resize(n);
    fill_.assign(groupStart_.begin(), groupStart_.end() - 1);
    for (int i = 0; i < n; ++i) order_[fill_[groupOf_[i]]++] = i;
}

}  // namespace platform
