#pragma once
// The link between a controller's clips and one animated object: every
// curve's target (a part's transform, a component field, a material colour,
// a parameter) resolved once into a channel, and the blending of the layers'
// clips into those channels each frame. The Animator owns one; this header is
// internal to the anim module.
//
// A frame: Begin() starts every channel at its rest value (the value it had
// when the clip was bound), each layer then adds its clips with AddMotion()
// and blends its result over what is below with EndLayer(weight), and Write()
// puts the values into the parts and fields. Write-through is total: a bound
// part that no layer moves this frame returns to its rest pose.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Ref.h"

namespace platform {

class Behaviour;
class GameObject;
class Transform;
struct FieldInfo;

class PoseBinding {
public:
    using Warn = std::function<void(const std::string& key, const std::string& text)>;
    // Resolves every curve of the controller's clips below `root`. Parts and
    // components that are missing are reported once each through `warn` and
    // left out. `parameters` are the animator's parameter values.
    void Bind(GameObject& root, const AnimatorController& controller, std::vector<float>& parameters, const Warn& warn);
    bool bound() const { return controller_ != nullptr; }
    const AnimatorController* controller() const { return controller_; }
    std::size_t channelCount() const { return channels_.size(); }

    void Begin();
    // Adds `clip` at `time` seconds with `weight` (the share within the layer).
    void AddMotion(int layer, const AnimationClip& clip, float time, float weight);
    // Adds the layer's frozen pose (see Freeze) with `weight`.
    void AddFrozen(int layer, float weight);
    // Blends this layer's sum over the layers below by `weight`.
    void EndLayer(int layer, float weight);
    void Write();

    // Keeps the pose `layer` showed last frame, to fade from when a
    // cross-fade is cut short by another.
    void Freeze(int layer);

private:
    enum class Kind : std::uint8_t { Position, Euler, Rotation, Scale, Field, MaterialColor, Parameter };
    struct Channel {
        int part = -1;         // index in targets_; -1 for a parameter
        int target = 0;        // parameter, fields_ or materials_ index
        Kind kind = Kind::Position;
        std::int8_t axis = 0;
        std::uint32_t layers = ~0u;  // bit i: layer i may move it (its mask)
    };
    struct Target {
        Ref<GameObject> object;
        Transform* transform = nullptr;
        std::string path;
        int position = -1, euler = -1, rotation = -1, scale = -1;  // first channel of each group
    };
    struct FieldTarget {
        Ref<Behaviour> component;
        const FieldInfo* field = nullptr;
        int channel = -1;
        int axis = -1;
    };
    struct MaterialTarget {
        Ref<Behaviour> renderer;
        int channel = -1;  // the first of r, g, b, a
    };
    struct LayerState {
        std::vector<int> touched;     // channels this layer moved this frame
        std::vector<int> lastTouched; // and last frame, with their values
        std::vector<float> last;      // per channel: the layer's own result
        std::vector<float> frozen;    // per channel: the pose kept by Freeze
        std::vector<int> frozenTouched;
    };

    int TargetFor(GameObject& root, const std::string& path, const std::string& clip, const Warn& warn);
    int Group(int target, Kind kind);
    int FieldChannel(int target, const AnimationCurve& curve, const std::string& clip, const Warn& warn);
    int MaterialChannel(int target, int axis, const std::string& clip, const Warn& warn);
    int AddChannel(int part, Kind kind, int axis, float rest);

    const AnimatorController* controller_ = nullptr;
    std::vector<float>* parameters_ = nullptr;
    std::vector<Channel> channels_;
    std::vector<float> rest_, values_, sum_, sumWeight_;
    std::vector<Target> targets_;
    std::vector<FieldTarget> fields_;
    std::vector<MaterialTarget> materials_;
    std::vector<int> parameterChannels_;
    std::vector<std::vector<int>> curveChannels_;  // per controller clip, per curve: channel or -1
    std::vector<LayerState> layers_;
};

}  // namespace platform
