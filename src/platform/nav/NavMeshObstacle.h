#pragma once
// Something agents must go around: a box or an upright cylinder (shape
// "Capsule") on its object.
//
// With `carving` on, the obstacle is cut out of the nav-mesh: the tiles under
// it are rebuilt when it is enabled, disabled, or has moved more than
// carvingMoveThreshold, and every agent re-plans, so paths and
// NavMesh::CalculatePath route around it. Re-cutting costs a few milliseconds
// per tile: carve what stands still (parked cars, barriers).
// With `carving` off, it is a fixed member of the crowd that agents steer
// around but plan through: the choice for things that keep moving.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/nav/NavMeshBuilder.h"

namespace platform {

class NavMeshSystem;

class NavMeshObstacle : public Behaviour {
public:
    enum Shape { Capsule = 0, Box = 1 };

    int shape = Box;
    Vector3 center{0};    // local
    Vector3 size{1};      // box, local
    float radius = 0.5f;  // cylinder, scaled by the larger horizontal scale
    float height = 2.0f;  // cylinder
    bool carving = true;
    float carvingMoveThreshold = 0.1f;

    // The world volume it covers now.
    NavMeshCarve WorldShape() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;
    NavMeshSystem* system_ = nullptr;
    bool carved_ = false;     // `cut_` is in the mesh
    NavMeshCarve cut_;
    int crowdIndex_ = -1;     // non-carving: its slot in the crowd
    // Non-carving: the shape it was last put in the crowd with, and when
    // (the system's placement count); the same shape at the same count needs
    // no placing again.
    NavMeshCarve placed_;
    std::uint64_t placedAt_ = ~std::uint64_t{0};
};

}  // namespace platform
