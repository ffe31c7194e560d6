#pragma once
// Leads the player to the open-world task's target: every physics step the
// route from the player side to the target is asked of the nav-mesh and laid
// into a line renderer, corner by corner. The line's texture tiling follows
// the straight distance left, and its texture can scroll along the line.
// The task's target volume switches the component and its line on and off.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

namespace game {

class AutoPathDrawer : public platform::Behaviour {
public:
    // Tiling bands by straight distance to the target, farthest first.
    static constexpr int kTillingBands = 6;

    platform::Ref<platform::LineRenderer> lineRenderer;  // else the object's own
    platform::Ref<platform::Transform> startPos;         // the player side
    platform::Ref<platform::Transform> destinationPos;   // set before the first frame
    platform::Vector3 Offset{0, 0, 0};                   // added to startPos for the query
    bool doTextureAnimation = false;
    platform::Vector2 Animationspeed{-0.5f, 0};          // texture offset change per second
    platform::Ref<platform::Material> material;          // the object's renderer's own material
    std::vector<float> tilling;                          // kTillingBands values
    platform::Vector2 uvOffset{0, 0};
    platform::NavMeshPath path;                          // reused every query
    bool isDrawing = true;
    std::vector<platform::Ref<platform::Transform>> locPosition;  // target per task index
    int levelNo = 0;

    void ChangeDestination(platform::Transform* destPoint);
    void ChangeDestination(const platform::Vector3& destPoint);
    void ChangeStartingPoint(platform::Transform* startPoint);
    void ChangeStartingPoint(const platform::Vector3& startPoint);
    void PauseDrawing(bool draw);
    void PauseAndDisableLine(bool draw_enable);
    void DisbaleDrawingTillTime(float delayTime);
    void StartTextureAnimation(bool start);
    // The route into `path`, without drawing it.
    void CalculatePath();
    void DrawPath(const std::vector<platform::Vector3>& wayPoint);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void Redraw();
    void ScrollTexture();
    // `material`, taken from the object's renderer when not yet set; nullptr
    // when the object has no renderer with a material.
    platform::Material* TextureMaterial();
    platform::Coroutine HideLineFor(float delayTime);
};

}  // namespace game
