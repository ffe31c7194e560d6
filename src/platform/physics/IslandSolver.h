#pragma once
// The constraint solve of one physics step, island batches spread over the
// engine's worker threads.
//
// Bullet hands over the awake simulation islands one by one (bodies that
// touch, directly or through others, and the contacts and joints between
// them). They are gathered into batches of about kBatchWork contacts and
// joints each, in Bullet's order, and every batch is solved by one
// sequential-impulse solver, each thread with a solver of its own.
//
// Islands share no moving body, so the result of a batch depends on nothing
// outside it. Static scenery is never written by the solver; a kinematic body
// is (the solver notes its place in its own tables on the body), so batches
// that touch the same kinematic body are solved one after the other by one
// thread. What batches are made, and what each computes, does not depend on
// the number of threads: the step comes out the same, to the bit, for any.
#include <memory>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace platform {

class Workers;

class IslandSolver {
public:
    // Islands are gathered until a batch holds more than this many contact
    // manifolds and joints. Small batches share out well between threads,
    // and a batch whose contacts come to rest stops its passes early (the
    // solver stops when a pass changes nothing); a solver call costs about
    // what the passes of two or three contacts do.
    static constexpr int kBatchWork = 2;

    explicit IslandSolver(Workers& workers);
    ~IslandSolver();

    // In place of btDiscreteDynamicsWorld::solveConstraints: `constraints` are
    // the world's joints, `islands` its island manager.
    void Solve(btCollisionWorld& world, btSimulationIslandManager& islands,
               btAlignedObjectArray<btTypedConstraint*>& constraints, const btContactSolverInfo& info,
               btIDebugDraw* debugDraw);

    // What the last step made: its batches and how many groups of them ran
    // apart (batches joined by a kinematic body are one group).
    int batchCount() const { return static_cast<int>(batches_.size()); }
    int groupCount() const { return static_cast<int>(groupStart_.size()) - 1; }

private:
    struct Batch {
        int body0 = 0, bodies = 0;
        int manifold0 = 0, manifolds = 0;
        int constraint0 = 0, constraints = 0;
    };
    struct Gather;
    void Group();
    void SolveBatch(const Batch& b, int slot, const btContactSolverInfo& info, btIDebugDraw* debugDraw,
                    btDispatcher* dispatcher);

    Workers& workers_;
    std::vector<std::unique_ptr<btSequentialImpulseConstraintSolver>> solvers_;  // one per worker slot

    // The step's islands, batch after batch.
    btAlignedObjectArray<btCollisionObject*> bodies_;
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> constraints_;
    btAlignedObjectArray<btTypedConstraint*> sorted_;  // the world's joints by island
    std::vector<Batch> batches_;

    // Groups: batches order_[groupStart_[g] .. groupStart_[g+1]) in batch order.
    std::vector<int> order_, groupStart_;
    std::vector<int> parent_, groupOf_, fill_;  // scratch of the grouping
    std::unordered_map<const btCollisionObject*, int> kinematicBatch_;  // a kinematic body's first batch
};

}  // namespace platform
