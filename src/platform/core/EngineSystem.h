#pragma once
// An engine module that takes part in the frame: physics, animation, tweens,
// input, audio, rendering, scene switching. Systems are created on first use
// through Engine::System<T>() and run in order of their `order` within each
// phase.
namespace platform {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    virtual void OnInput() {}                                  // 1. input events
    virtual void OnFixedStep(float step) {}                    // 2. after FixedUpdate: physics, contacts
    virtual void OnAnimate(float deltaTime, float unscaledDeltaTime) {}  // 6. animation and tweens
    virtual void OnEndOfFrame() {}                             // 8. after removals: a pending scene switch
    virtual void OnRender() {}                                 // 9. drawing
    virtual void OnSceneCleared() {}                           // the running scene was replaced
};

}  // namespace platform
