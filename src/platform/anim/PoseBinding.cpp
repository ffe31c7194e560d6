/*
 * Turns a controller's curves into numbered float channels and blends clips through them. Bind
 * fixes the channel numbers, and the per-channel arrays (rest_, values_, sum_, sumWeight_) all
 * share that index. AddMotion and AddFrozen only accumulate into sum_ and sumWeight_, which the
 * layers share, so each layer must be closed by EndLayer before the next one adds anything.
 * EndLayer folds the sums into values_, and Write reads its results from values_ alone.
 */
#include "platform/anim/PoseBinding.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// Equals the bit width of Channel::layers. Shifting a 32-bit one by 32 or more is undefined, so
// Bind and AddMotion both test against this before they shift.
constexpr int kMaskedLayers = 32;  // layers past this many ignore their masks

// Field writes take JSON; the values written are plain numbers, so nothing
// here is ever resolved.
class NoReferences final : public ReadContext {
public:
    GameObject& ResolvePath(const std::string& path) override { throw FieldError("no references here: " + path); }
    Object& ResolveAsset(const std::string& kind, const std::string& name) override {
        throw FieldError("no assets here: " + kind + " " + name);
    }
    // Runs the fixup at once: the context lives only inside Write, so there is no later pass to
    // run it.
    void Defer(std::function<void()> fixup) override { fixup(); }
};

// True when path is part itself or lies below it. The '/' test keeps similar names apart:
// 'Arm/Hand' is under 'Arm', 'Armour' is not. An empty part stands for the root and holds every
// path.
bool PathUnder(const std::string& path, const std::string& part) {
    return part.empty() || path == part || (path.size() > part.size() && path.compare(0, part.size(), part) == 0 &&
                                            path[part.size()] == '/');
}

// Moves the upper half of 0..360 below zero, so a rest angle of 350 becomes -10 and a blend
// towards 10 passes through 0 instead of 180.
float Wrapped180(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace

// Starts from an empty binding, so binding again drops all channels, sums and frozen poses. The
// controller and the parameter vector are kept by pointer and must outlive their use here.
void PoseBinding::Bind(GameObject& root, const AnimatorController& controller, std::vector<float>& parameters,
                       const Warn& warn) {
    *this = PoseBinding();
    controller_ = &controller;
    parameters_ = &parameters;
    layers_.resize(controller.layers.size());
    for (const auto& clip : controller.clips) {
        std::vector<int>& map = curveChannels_.emplace_back();
        const std::string clipName = clip->name;
        for (const AnimationCurve& curve : clip->curves) {
            int channel = -1;
            if (curve.target == CurveTarget::Parameter) {
                const int p = controller.FindParameter(curve.field);  // checked when the controller loaded
                // Curves on the same parameter, in this clip or an earlier one, share a channel;
                // otherwise they could not blend with each other.
                for (std::size_t i = 0; i < channels_.size() && channel < 0; ++i)
                    if (channels_[i].kind == Kind::Parameter && channels_[i].target == p) channel = static_cast<int>(i);
                if (channel < 0) {
                    // Part -1 makes the mask pass below skip the channel. The rest value 0 is
                    // never shown, because Begin replaces it with the current parameter.
                    channel = AddChannel(-1, Kind::Parameter, 0, 0);
                    channels_[channel].target = p;
                    parameterChannels_.push_back(channel);
                }
            } else if (const int t = TargetFor(root, curve.path, clipName, warn); t >= 0) {
                switch (curve.target) {
                    // A group's channels are consecutive, so the axis is an offset: a group
                    // starting at 8 puts z (axis 2) in channel 10.
                    case CurveTarget::LocalPosition: channel = Group(t, Kind::Position) + curve.axis; break;
                    case CurveTarget::LocalEulerAngles: channel = Group(t, Kind::Euler) + curve.axis; break;
                    case CurveTarget::LocalRotation: channel = Group(t, Kind::Rotation) + curve.axis; break;
                    case CurveTarget::LocalScale: channel = Group(t, Kind::Scale) + curve.axis; break;
                    case CurveTarget::ComponentField: channel = FieldChannel(t, curve, clipName, warn); break;
                    case CurveTarget::MaterialColor: channel = MaterialChannel(t, curve.axis, clipName, warn); break;
                    case CurveTarget::Parameter: break;
                }
            }
            // Pushed even when it is -1: AddMotion uses one index for both this map and the clip's
            // curves.
            map.push_back(channel);
        }
    }
    // Masks: a channel belongs to the parts of its target's path.
    for (Channel& c : channels_) {
        if (c.part < 0) continue;
        const std::string& path = targets_[c.part].path;
        for (std::size_t l = 0; l < controller.layers.size() && l < kMaskedLayers; ++l) {
            const auto& mask = controller.layers[l].mask;
            const bool inside = mask.empty() || std::any_of(mask.begin(), mask.end(), [&](const std::string& m) {
                                    return PathUnder(path, m);
                                });
            // Clears only this layer's bit. If layer 2 excludes the part, the low bits go from
            // 1111 to 1011 and the other layers still move it.
            if (!inside) c.layers &= ~(1u << l);
        }
    }
    // Sized only here, once the number of channels is final.
    values_ = rest_;
    sum_.assign(channels_.size(), 0);
    sumWeight_.assign(channels_.size(), 0);
    for (LayerState& l : layers_) l.last.assign(channels_.size(), 0);
}

// Grows channels_ and rest_ together so that one index serves both. The part is also stored as
// target; callers for parameters, fields and materials overwrite that with their own index.
int PoseBinding::AddChannel(int part, Kind kind, int axis, float rest) {
    channels_.push_back({part, part, kind, static_cast<std::int8_t>(axis)});
    rest_.push_back(rest);
    return static_cast<int>(channels_.size() - 1);
}

// Returns the index of the part at path, or -1 when it does not exist. A missing part is stored
// too, with a null transform, so later curves on it find the entry and return -1 without a second
// warning.
int PoseBinding::TargetFor(GameObject& root, const std::string& path, const std::string& clip, const Warn& warn) {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].path == path) return targets_[i].transform ? static_cast<int>(i) : -1;
    Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
    Target target;
    target.path = path;
    if (t) {
        target.object = t->gameObject();
        target.transform = t;
    } else {
        warn("part:" + path, "clip '" + clip + "' of controller '" + controller_->name + "' moves part '" + path +
                                 "', which " + root.Path() + " does not have; its curves are left out");
    }
    targets_.push_back(std::move(target));
    return t ? static_cast<int>(targets_.size() - 1) : -1;
}

// Returns the first channel of a transform group and creates the whole group on first use, with
// the transform's present values as rest. All axes are made even if one curve needs just one,
// because Write sets the complete vector.
int PoseBinding::Group(int target, Kind kind) {
    Target& t = targets_[target];
    // Points into targets_, which stays put: AddChannel below grows only channels_ and rest_.
    int* first = kind == Kind::Position ? &t.position : kind == Kind::Euler ? &t.euler : kind == Kind::Rotation ? &t.rotation : &t.scale;
    if (*first >= 0) return *first;
    const Vector3 pos = t.transform->localPosition();
    const Vector3 scale = t.transform->localScale();
    const Quaternion q = t.transform->localRotation();
    const Vector3 euler = math::EulerAngles(q);
    float rest[4] = {0, 0, 0, 0};
    int axes = 3;
    switch (kind) {
        case Kind::Position: rest[0] = pos.x, rest[1] = pos.y, rest[2] = pos.z; break;
        case Kind::Scale: rest[0] = scale.x, rest[1] = scale.y, rest[2] = scale.z; break;
        case Kind::Euler: rest[0] = Wrapped180(euler.x), rest[1] = Wrapped180(euler.y), rest[2] = Wrapped180(euler.z); break;
        // Stored as x, y, z, w; Write relies on this order when it rebuilds the quaternion.
        case Kind::Rotation: rest[0] = q.x, rest[1] = q.y, rest[2] = q.z, rest[3] = q.w, axes = 4; break;
        default: break;
    }
    const int index = static_cast<int>(channels_.size());
    for (int a = 0; a < axes; ++a) AddChannel(target, kind, a, rest[a]);
    *first = index;
    return index;
}

// Finds or creates the channel for one component field, or one axis of it. Writing the field out
// as JSON supplies the rest value and also shows whether it is a number at all.
int PoseBinding::FieldChannel(int target, const AnimationCurve& curve, const std::string& clip, const Warn& warn) {
    GameObject* object = targets_[target].object.get();
    Behaviour* component = object ? object->GetComponent(curve.component) : nullptr;
    const std::string what = curve.component + "." + curve.field;
    if (!component) {
        // The key leaves out the field name, so curves on several fields of one missing component
        // carry the same key.
        warn("field:" + targets_[target].path + ":" + curve.component,
             "clip '" + clip + "' of controller '" + controller_->name + "' drives " + what + " on '" +
                 targets_[target].path + "', but " + (object ? object->Path() : std::string("it")) + " has no " +
                 curve.component + "; its curves are left out");
        return -1;
    }
    for (const FieldTarget& f : fields_)
        if (f.component.get() == component && f.field->name == curve.field && f.axis == curve.axis) return f.channel;
    const FieldInfo* field = component->type().FindField(curve.field);
    const json now = field ? field->write(*component) : json();
    // An axis past the end of an array leaves v as the whole array, which the number test below
    // rejects.
    const json& v = curve.axis < 0 ? now : (now.is_array() && static_cast<int>(now.size()) > curve.axis ? now[curve.axis] : now);
    if (!field || !v.is_number()) {
        warn("field:" + what, "clip '" + clip + "': " + what + " on " + object->Path() + " cannot be animated");
        return -1;
    }
    const int channel = AddChannel(target, Kind::Field, 0, v.get<float>());
    // Taken before the push, so the size is the index the new entry will get.
    channels_[channel].target = static_cast<int>(fields_.size());
    fields_.push_back({Ref<Behaviour>(component), field, channel, curve.axis});
    return channel;
}

// Returns the channel of one colour component. The first curve on a renderer creates all four, so
// components without a curve keep the material's colour when Write sets the full value.
int PoseBinding::MaterialChannel(int target, int axis, const std::string& clip, const Warn& warn) {
    GameObject* object = targets_[target].object.get();
    for (const MaterialTarget& m : materials_)
        if (m.renderer && m.renderer->gameObject() == object) return m.channel + axis;
    auto* renderer = object ? object->GetComponent<Renderer>() : nullptr;
    const Material* shared = renderer ? renderer->sharedMaterial() : nullptr;
    if (!shared) {
        warn("material:" + targets_[target].path,
             "clip '" + clip + "' of controller '" + controller_->name + "' colours '" + targets_[target].path + "', but " +
                 (object ? object->Path() : std::string("it")) + " has no renderer with a material; its curves are left out");
        return -1;
    }
    const Color c = shared->color;
    const float rest[4] = {c.r, c.g, c.b, c.a};
    const int first = static_cast<int>(channels_.size());
    for (int a = 0; a < 4; ++a) channels_[AddChannel(target, Kind::MaterialColor, a, rest[a])].target = static_cast<int>(materials_.size());
    materials_.push_back({Ref<Behaviour>(renderer), first});
    return first + axis;
}

// ---- The frame ---------------------------------------------------------------

void PoseBinding::Begin() {
    values_ = rest_;
    // A parameter starts from what the game set; a curve overrides it.
    for (int ch : parameterChannels_) values_[ch] = (*parameters_)[channels_[ch].target];
}

void PoseBinding::AddMotion(int layer, const AnimationClip& clip, float time, float weight) {
    // Written as a negation so that a NaN weight is turned away along with zero and negative ones.
    if (!(weight > 0)) return;
    // The clip is matched by address, not by name; one that does not belong to the bound
    // controller adds nothing.
    std::size_t index = 0;
    while (index < controller_->clips.size() && controller_->clips[index].get() != &clip) ++index;
    if (index == controller_->clips.size()) return;
    const std::vector<int>& map = curveChannels_[index];
    const std::uint32_t bit = layer < kMaskedLayers ? 1u << layer : ~0u;
    std::vector<int>& touched = layers_[layer].touched;
    for (std::size_t i = 0; i < map.size(); ++i) {
        const int ch = map[i];
        if (ch < 0 || !(channels_[ch].layers & bit)) continue;
        // A weight of zero means the layer has not reached this channel yet. As added weights are
        // positive, this lists a channel once however many clips move it.
        if (sumWeight_[ch] == 0) touched.push_back(ch);
        // Clips at 0 and 10 with weights 0.25 and 0.75 give a sum of 7.5 and a total weight of 1.
        sum_[ch] += clip.curves[i].Evaluate(time) * weight;
        sumWeight_[ch] += weight;
    }
}

// Mixes the frozen pose in like one more clip. It needs no mask test, since the list holds only
// channels this same layer has moved before.
void PoseBinding::AddFrozen(int layer, float weight) {
    if (!(weight > 0)) return;
    LayerState& l = layers_[layer];
    for (int ch : l.frozenTouched) {
        if (sumWeight_[ch] == 0) l.touched.push_back(ch);
        sum_[ch] += l.frozen[ch] * weight;
        sumWeight_[ch] += weight;
    }
}

// Needed after a layer's motions even at weight 0: values_ then stays as it is, but the sums are
// cleared and the layer's own pose is recorded.
void PoseBinding::EndLayer(int layer, float weight) {
    LayerState& l = layers_[layer];
    for (int ch : l.touched) {
        // Example: one clip at 10 with weight 0.4 gives sum 4 and share 0.4. Over a value of 5 the
        // layer's own result is 4 + 0.6 * 5 = 7, and a layer weight of 0.5 moves the value from 5
        // to 6.
        const float share = sumWeight_[ch];
        // Where the layer's clips cover less than all of it (one side of a
        // cross-fade has no curve here), the rest shows what lies below.
        const float own = share >= 1 ? sum_[ch] / share : sum_[ch] + (1 - share) * values_[ch];
        // Recorded before the layer weight is applied, so a frozen pose fades from what the layer
        // itself showed.
        l.last[ch] = own;
        values_[ch] += (own - values_[ch]) * weight;
        sum_[ch] = 0;
        sumWeight_[ch] = 0;
    }
    // Entries of last outside this list are stale, so last may be read only through lastTouched.
    // Swapping also reuses the old list's memory.
    l.lastTouched.swap(l.touched);
    l.touched.clear();
}

// Copies the pose recorded by the latest EndLayer, so later frames cannot change it. That pose may
// itself contain an earlier frozen one, which lets interrupted fades chain. A layer out of range,
// as before Bind, is ignored.
void PoseBinding::Freeze(int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
    LayerState& l = layers_[layer];
    l.frozen = l.last;
    l.frozenTouched = l.lastTouched;
}

void PoseBinding::Write() {
    const float* v = values_.data();
    for (const Target& t : targets_) {
        // Parts that were not found have no transform. For the rest, transform is a plain pointer,
        // so the Ref beside it is tested before it is used.
        if (!t.transform || !t.object) continue;
        Transform& tr = *t.transform;
        if (t.position >= 0) tr.SetLocalPosition({v[t.position], v[t.position + 1], v[t.position + 2]});
        // When clips drive both a quaternion and Euler angles on one part, the quaternion wins and
        // the angles are not written.
        if (t.rotation >= 0) {
            const Quaternion q(v[t.rotation + 3], v[t.rotation], v[t.rotation + 1], v[t.rotation + 2]);
            // Componentwise blending can cancel out, as halfway between q and -q. Such a result
            // has no direction, so the part keeps its present rotation.
            if (glm::dot(q, q) > 1e-12f) tr.SetLocalRotation(q);
        } else if (t.euler >= 0) {
            tr.SetLocalEulerAngles({v[t.euler], v[t.euler + 1], v[t.euler + 2]});
        }
        if (t.scale >= 0) tr.SetLocalScale({v[t.scale], v[t.scale + 1], v[t.scale + 2]});
    }
    if (!fields_.empty()) {
        NoReferences none;
        for (const FieldTarget& f : fields_) {
            Behaviour* component = f.component.get();
            if (!component) continue;
            if (f.axis < 0) {
                f.field->read(*component, json(v[f.channel]), none);
            } else {
                // Reads the current value back and replaces one element, so axes without a curve
                // keep what they hold. Entries for two axes of one field build on each other.
                json now = f.field->write(*component);
                now[f.axis] = v[f.channel];
                f.field->read(*component, now, none);
            }
        }
    }
    for (const MaterialTarget& m : materials_) {
        // The cast holds because MaterialChannel stores nothing but Renderer objects here.
        auto* renderer = static_cast<Renderer*>(m.renderer.get());
        if (!renderer || !renderer->sharedMaterial()) continue;
        renderer->material().color = Color{v[m.channel], v[m.channel + 1], v[m.channel + 2], v[m.channel + 3]};
    }
    // Begin reads these values back next frame, so a parameter no clip moves any more keeps its
    // last animated value, unlike parts, which return to rest.
    for (int ch : parameterChannels_) (*parameters_)[channels_[ch].target] = v[ch];
}

}  // namespace platform
