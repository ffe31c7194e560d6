#pragma once
// Plays an AnimatorController on its object: parameters drive transitions
// between the states of each layer, clip events call operations by name on
// the object (SendMessage, so any component with that operation receives
// them), and the base layer's root-motion speed moves the object or is handed
// to its OnAnimatorMove receivers. The AnimationSystem advances every enabled
// animator in the animation phase of the frame; a disabled animator stands
// still and fires nothing.
//
//     anim->SetLayerWeight(1, 1);
//     anim->SetTrigger("Stomp");       // consumed by the one transition it fires
//     anim->SetBool("Walk", true);
//
// Each frame, per layer: time advances (events passed over fire once each,
// in time order, also several in one frame and across loop wrap-around),
// then a finished cross-fade settles, then - unless one is under way - the
// first transition whose conditions hold starts ("any" transitions first).
// Events fire only on layers whose weight is above 0. Parameter names the
// controller lacks are reported once per animator and name, then ignored.
//
// Then the states' clips pose the model: the parts named by the clips' curve
// paths (below this object), component fields and float parameters, layer
// over layer by weight, each layer only where its mask lets it, cross-fades
// blending the two states (a cross-fade cut short by another fades from the
// pose that was showing). Parts are looked up the first time the animator
// plays a controller; call Rebind() after adding or replacing parts.
#include "platform/core/EnumNames.h"
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

// What one layer shows this frame, for the renderer to pose models from.
struct AnimatorStatePose {
    std::string state;
    float normalizedTime = 0;  // clip phase, 0..1
    float weight = 0;          // share within the layer (cross-fades blend two)
};
struct AnimatorLayerPose {
    std::string layer;
    float weight = 0;
    std::vector<AnimatorStatePose> states;
};

class PoseBinding;

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    Ref<AnimatorController> controller;
    float speed = 1;  // playback rate of every layer; below 0 counts as 0
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // ---- Parameters --------------------------------------------------------
    void SetBool(const std::string& name, bool value);
    // For buttons and clip events, which pass one argument: the name.
    void SetBoolTrue(const std::string& name) { SetBool(name, true); }
    void SetBoolFalse(const std::string& name) { SetBool(name, false); }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // ---- Layers --------------------------------------------------------------
    int layerCount() const;
    int GetLayerIndex(const std::string& layer) const;  // -1 when absent
    std::string GetLayerName(int layer) const;
    void SetLayerWeight(int layer, float weight);       // clamped to 0..1
    float GetLayerWeight(int layer) const;

    // ---- States --------------------------------------------------------------
    // Jumps to a state (layer -1: the first layer that has it), cancelling a
    // cross-fade; the time skipped fires no events.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    // Fades from the current state into `state` over `duration` seconds.
    void CrossFade(const std::string& state, float duration, int layer = -1);
    bool IsInState(const std::string& state, int layer = 0) const;
    std::string GetCurrentStateName(int layer = 0) const;
    std::string GetNextStateName(int layer = 0) const;  // "" unless cross-fading
    bool IsInTransition(int layer = 0) const;
    // Time in the current state over its clip length; counts on past 1 for
    // looping clips (2.5 = half way through the third pass).
    float GetCurrentStateNormalizedTime(int layer = 0) const;

    // ---- Root motion -----------------------------------------------------------
    // This frame's root motion in world space; read them in OnAnimatorMove.
    Vector3 velocity() const { return velocity_; }
    Vector3 deltaPosition() const { return deltaPosition_; }
    float rootMotionSpeed() const { return glm::length(velocity_); }
    // Moves the transform by deltaPosition, as the animator does itself
    // when applyRootMotion is set and no component handles OnAnimatorMove.
    void ApplyBuiltinRootMotion();

    // Looks the clips' parts and fields up again on the next frame.
    void Rebind();

    // Every layer's playing states with weights.
    std::vector<AnimatorLayerPose> Pose() const;

    // Advances the animator by `deltaTime` seconds (before `speed`). The
    // AnimationSystem calls it; tests may too.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;  // seconds of clip played, not wrapped
    };
    struct LayerRuntime {
        float weight = 1;
        Playing current;
        Playing next;          // state == -1 unless cross-fading
        float fadeElapsed = 0;
        float fadeDuration = 0;
        bool fadeFromFrozen = false;  // the fade's source is the pose kept when a fade was cut short
    };
    struct PendingEvent {
        const AnimationEvent* event;
    };

    // Rebuilds the runtime when the controller changed; false without one.
    bool Sync(const char* caller) const;
    int Param(const std::string& name, AnimatorParameterType type, const char* caller) const;
    const LayerRuntime* Layer(int layer) const;
    int LayerWithState(const std::string& state, int layer, const char* caller) const;
    float StateRate(const AnimatorState& state) const;
    void AdvancePlaying(Playing& p, const AnimatorState& state, double step, bool collect,
                        std::vector<PendingEvent>& out) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Transitions(int layerIndex, LayerRuntime& layer);
    void StartFade(LayerRuntime& layer, int to, float duration);
    void UpdateRootMotion(float deltaTime);
    void SamplePose();
    void AddStatePose(int layer, const AnimatorState& state, const Playing& playing, float weight);
    void Warn(const std::string& key, const std::string& text) const;

    mutable Ref<AnimatorController> built_;
    mutable std::vector<float> values_;  // parameter values; bools and triggers 0 or 1
    mutable std::vector<LayerRuntime> layers_;
    mutable std::vector<std::string> warned_;
    std::vector<PendingEvent> pending_;
    std::unique_ptr<PoseBinding> pose_;
    Vector3 velocity_{0};
    Vector3 deltaPosition_{0};
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::AnimatorUpdateMode> {
    static constexpr EnumName list[] = {{0, "Normal"}, {1, "UnscaledTime"}};
};
