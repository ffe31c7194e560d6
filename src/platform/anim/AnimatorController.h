#pragma once
// An animation controller: the parameters, layers, states and transitions an
// Animator plays. Controllers are named assets of kind "controller", loaded
// from data/anims/NAME.json on first use and shared by every animator that
// names them. Scene files name one as {"controller": "NAME"}.
//
// The file:
//
//   {
//     "parameters": [ {"name": "Walk", "type": "bool", "default": false},
//                     {"name": "Speed", "type": "float"}, {"name": "Stomp", "type": "trigger"} ],
//     "layers": [ {
//       "name": "Base", "weight": 1, "defaultState": "Idle",
//       "states": [ {"name": "Idle", "length": 1.0, "loop": true},
//                   {"name": "Stomp", "length": 1.2, "speed": 1, "rootMotion": 0.5,
//                    "events": [ {"time": 0.6, "function": "StompDamage"} ]} ],
//       "transitions": [ {"from": "any", "to": "Stomp", "duration": 0.1,
//                         "conditions": [ {"parameter": "Stomp", "mode": "if"} ]},
//                        {"from": "Stomp", "to": "Idle", "exitTime": 1, "duration": 0.2} ]
//     } ]
//   }
//
// A state plays a clip: "clip": "Name" (data/anims/clips/Name.json, see
// AnimationClip.h) or the clip's JSON inline; its length is the clip's unless
// "length" says otherwise. A 1D blend state mixes clips by a float parameter:
//
//   {"name": "Move", "loop": true,
//    "blend": {"parameter": "Speed", "motions": [ {"clip": "Idle", "threshold": 0},
//                                                 {"clip": "Walk", "threshold": 1},
//                                                 {"clip": "Run", "threshold": 3} ]}}
//
// The two motions whose thresholds enclose the parameter mix linearly
// (outside the range the end one plays alone); every motion runs at the
// state's phase, so a walk and a run stay in step. The state's length is the
// longest motion's unless given. A state without clip poses nothing (its
// layer lets the layers below show through).
//
// A layer may carry "mask": ["Torso/RightArm", ...]: its clips then move only
// those parts and the parts below them (paths as in the clips). Layers blend
// in order, each overriding the ones before by its weight; a cross-fade
// blends the two states' poses within the layer.
//
// Times and durations are seconds; "exitTime" is in normalised time of the
// source state (1 = its end). "rootMotion" is a forward speed in metres per
// second, or a local velocity [x, y, z]. Condition modes: "if" / "ifNot" for
// bools and triggers, "greater" / "less" / "equals" / "notEqual" (with
// "threshold") for floats and ints. Unknown keys are faults, so a misspelt
// key never passes silently.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace platform {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimationEvent {
    float time = 0;        // seconds into the clip
    std::string function;  // operation called on the animator's object
    Value arg;             // none, int, float, bool or string
};

// One clip of a state; a blend state has several, sorted by threshold.
struct StateMotion {
    const AnimationClip* clip = nullptr;  // owned by the controller
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    float length = 1;   // clip length, seconds
    bool loop = false;
    float speed = 1;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
    Vector3 rootMotion{0};    // local velocity the clip carries the root at, m/s
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<StateMotion> motions;    // none, one clip, or a blend state's clips
    int blendParameter = -1;             // blend states: the float parameter choosing the mix
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;   // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;     // normalised time of the source state
    float duration = 0;     // cross-fade, seconds
    bool canTransitionToSelf = false;  // "any" transitions only
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in file order; "any" ones are tried first
    std::vector<std::string> mask;  // part paths this layer may move; empty: every part

    int FindState(const std::string& state) const;
};

class AnimatorController final : public Object {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<std::unique_ptr<AnimationClip>> clips;  // every clip a state plays, each once

    int FindParameter(const std::string& parameter) const;
    int FindLayer(const std::string& layer) const;

    // Builds a controller from its JSON form. Throws AssetError naming
    // `source` and the path of the faulty entry ("layers[0].states[2].length").
    // Clips named by file are read from `clipDir` (data/anims/clips).
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& data, const std::string& name,
                                                        const std::string& source,
                                                        const std::filesystem::path& clipDir = {});
    // Reads and builds data/anims/NAME.json style files. Throws AssetError.
    static std::unique_ptr<AnimatorController> LoadFile(const std::filesystem::path& file, const std::string& name);
};

// {"controller": "Name"} in scene files, or null.
template <>
struct FieldCodec<Ref<AnimatorController>> {
    static std::string TypeName() { return "controller"; }
    static void Read(const json& j, Ref<AnimatorController>& out, ReadContext& ctx);
    static json Write(const Ref<AnimatorController>& controller);
    static void Copy(Ref<AnimatorController>& dst, const Ref<AnimatorController>& src, const RefRemap&) { dst = src; }
};

}  // namespace platform
