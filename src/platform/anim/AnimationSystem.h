#pragma once
// Advances every enabled animator in the animation phase of the frame, in
// the order they were enabled: scaled frame time, or unscaled time for
// animators in AnimatorUpdateMode::UnscaledTime (menus that move while the
// game is paused).
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class Animator;
class Engine;

class AnimationSystem : public EngineSystem {
public:
    // Animation runs before tweens within the animation phase.
    static constexpr int kOrder = 0;

    explicit AnimationSystem(Engine& engine) : engine_(engine) {}
    int order() const override { return kOrder; }

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t count() const { return animators_.size(); }

    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

private:
    Engine& engine_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> frame_;  // this frame's copy: receivers may enable or disable others
};

}  // namespace platform
