/*
 * Plays the layered states of a controller and turns them into a pose, events and root motion.
 * Calls that need the controller go through Sync first, which rebuilds values_ and layers_ when
 * the controller pointer changes, so both match the controller's lists by index. Advance runs a
 * step in a fixed order: for each layer clocks, fade and transitions, with root motion taken from
 * layer 0, then the pose, then events and OnAnimatorMove receivers, which may disable or destroy
 * the animator. Parameters of every type live as floats in values_, read by conditions, speeds and
 * blends.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/PoseBinding.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

namespace {

// A clip far shorter than a frame could otherwise wrap thousands of times in
// one step; past this many passes the remaining ones fire no events.
constexpr long kMaxPassesPerStep = 256;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Where in its clip a state is, 0..1: looping clips wrap, others hold their end.
float Phase(double time, const AnimatorState& s) {
    // At 5 s in a 2 s state n is 2.5: a looping state gives 0.5, a holding one gives 1.
    const double n = time / s.length;
    return static_cast<float>(s.loop ? n - std::floor(n) : std::min(n, 1.0));
}

bool IsFlag(AnimatorParameterType t) { return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger; }

}  // namespace

// ---- Set-up ------------------------------------------------------------------

Animator::Animator() = default;
Animator::~Animator() = default;

// Only drops the binding; the next SamplePose builds a new one against the object as it is then.
// State times and parameters carry on.
void Animator::Rebind() { pose_.reset(); }

// Called on demand by getters too, which is why it is const and the members it rebuilds are
// mutable. A null caller keeps a missing controller silent. After a false return there are no
// layers or values to index.
bool Animator::Sync(const char* caller) const {
    const AnimatorController* c = controller.get();
    if (!c) {
        if (caller) Warn("#controller", Engine::Describe(this) + " has no controller (" + caller + ")");
        built_ = nullptr;
        layers_.clear();
        values_.clear();
        return false;
    }
    // Only the pointer is compared: the same controller keeps its running states and parameter
    // values, while a different one starts again from its defaults.
    if (built_.get() == c) return true;
    built_ = controller;
    values_.clear();
    for (const AnimatorParameter& p : c->parameters) values_.push_back(p.defaultValue);
    layers_.clear();
    for (const AnimatorLayer& l : c->layers) {
        LayerRuntime r;
        r.weight = l.defaultWeight;
        r.current.state = l.defaultState;
        layers_.push_back(r);
    }
    return true;
}

// Logs a text once per key for this animator, as most callers run every frame. The prefixes keep
// kinds of message apart: a name can be reported both as unknown ("?") and as the wrong type
// ("!").
void Animator::Warn(const std::string& key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    if (gameObject()) engine().log().Warning(text);
}

// Turns a name into an index that is valid for both values_ and the controller's parameters, or -1
// after a warning. Setters then do nothing and getters return false or 0.
int Animator::Param(const std::string& name, AnimatorParameterType type, const char* caller) const {
    if (!Sync(caller)) return -1;
    const AnimatorController& c = *built_.get();
    const int i = c.FindParameter(name);
    if (i < 0) {
        Warn("?" + name, Engine::Describe(this) + ": controller '" + c.name + "' has no parameter '" + name + "' (" +
                             caller + ")");
        return -1;
    }
    // The match is not symmetric: SetBool and GetBool also work on a trigger, but SetTrigger and
    // ResetTrigger refuse a bool. Number calls work on floats and ints alike.
    const AnimatorParameterType actual = c.parameters[i].type;
    // Bools and triggers share their storage; floats and ints too.
    const bool fits = actual == type || (IsFlag(actual) && IsFlag(type) && type == AnimatorParameterType::Bool) ||
                      (!IsFlag(actual) && !IsFlag(type));
    if (!fits) {
        Warn("!" + name, Engine::Describe(this) + ": parameter '" + name + "' of controller '" + c.name + "' is a " +
                             TypeName(actual) + ", not a " + TypeName(type) + " (" + caller + ")");
        return -1;
    }
    return i;
}

// ---- Parameters ----------------------------------------------------------------

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const int i = Param(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i] != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Param(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) {
        const bool isInt = built_.get()->parameters[i].type == AnimatorParameterType::Int;
        // An int parameter must hold a whole number for Equals conditions to match, so 2.6 is
        // stored as 3.
        values_[i] = isInt ? std::round(value) : value;
    }
}
float Animator::GetFloat(const std::string& name) const {
    const int i = Param(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i] : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    // Stored as a float, so whole numbers are exact only up to 16777216 either way; 16777217 reads
    // back as 16777216.
    if (int i = Param(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const int i = Param(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(std::lround(values_[i])) : 0;
}
void Animator::SetTrigger(const std::string& name) {
    // The trigger stays set over any number of frames until a transition that tests it fires or
    // something clears it.
    if (int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i] = 0;
}

// ---- Layers ----------------------------------------------------------------------

int Animator::layerCount() const { return Sync(nullptr) ? static_cast<int>(layers_.size()) : 0; }

int Animator::GetLayerIndex(const std::string& layer) const {
    return Sync("GetLayerIndex") ? built_.get()->FindLayer(layer) : -1;
}

std::string Animator::GetLayerName(int layer) const {
    return Layer(layer) ? built_.get()->layers[layer].name : std::string();
}

// The gate for layer numbers from outside: it syncs first and then checks the range, so a non-null
// result also means built_ is set and has that layer. The pointer holds only until a controller
// swap rebuilds layers_.
const Animator::LayerRuntime* Animator::Layer(int layer) const {
    if (!Sync("layer query")) return nullptr;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Warn("#layer" + std::to_string(layer), Engine::Describe(this) + ": controller '" + built_.get()->name +
                                                   "' has no layer " + std::to_string(layer));
        return nullptr;
    }
    return &layers_[layer];
}

void Animator::SetLayerWeight(int layer, float weight) {
    // NaN and both infinities count as 0, so a bad weight switches the layer off instead of
    // spreading into the blend.
    if (Layer(layer)) layers_[layer].weight = math::Clamp01(std::isfinite(weight) ? weight : 0.0f);
}

float Animator::GetLayerWeight(int layer) const {
    const LayerRuntime* l = Layer(layer);
    return l ? l->weight : 0.0f;
}

// ---- States ----------------------------------------------------------------------

int Animator::LayerWithState(const std::string& state, int layer, const char* caller) const {
    if (!Sync(caller)) return -1;
    const AnimatorController& c = *built_.get();
    if (layer >= 0) {
        if (!Layer(layer)) return -1;
        if (c.layers[layer].FindState(state) >= 0) return layer;
    } else {
        // A negative layer means any: the first layer in controller order that has the state wins.
        for (std::size_t i = 0; i < c.layers.size(); ++i)
            if (c.layers[i].FindState(state) >= 0) return static_cast<int>(i);
    }
    Warn("#state" + state, Engine::Describe(this) + ": controller '" + c.name + "' has no state '" + state + "'" +
                               (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()) + " (" + caller +
                               ")");
    return -1;
}

// A hard cut: it replaces the current state at once and drops a running fade together with its
// frozen pose.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    const int li = LayerWithState(state, layer, "Play");
    if (li < 0) return;
    const AnimatorLayer& data = built_.get()->layers[li];
    LayerRuntime& l = layers_[li];
    l.current.state = data.FindState(state);
    // Time is kept in clip seconds: 0.5 in a 2 s state starts at 1 s. Events before that point do
    // not fire, because AdvancePlaying only looks from this time on.
    l.current.time = std::max(0.0f, normalizedTime) * data.states[l.current.state].length;
    l.next = {};
    l.fadeFromFrozen = false;
}

void Animator::CrossFade(const std::string& state, float duration, int layer) {
    const int li = LayerWithState(state, layer, "CrossFade");
    if (li < 0) return;
    StartFade(layers_[li], built_.get()->layers[li].FindState(state), duration);
}

// The layer must be an element of layers_, since its index is worked out from its address. The
// target state starts at time 0.
void Animator::StartFade(LayerRuntime& layer, int to, float duration) {
    layer.fadeFromFrozen = false;
    // No fade at all for zero or less, which also keeps fadeDuration from being a zero divisor
    // wherever the blend is worked out.
    if (duration <= 0) {
        layer.current = {to, 0};
        layer.next = {};
        return;
    }
    if (layer.next.state >= 0) {
        // Cut short: fade from the pose on show, not from either state alone.
        if (pose_) pose_->Freeze(static_cast<int>(&layer - layers_.data()));
        // If a fade from A to B is cut short by C, B becomes the current state. Its clock, events
        // and root motion go on, but the pose fades from the frozen mix of A and B to C. Without a
        // binding there is nothing to freeze, and the fade starts from B itself.
        layer.current = layer.next;
        layer.fadeFromFrozen = pose_ != nullptr;
    }
    layer.next = {to, 0};
    layer.fadeElapsed = 0;
    layer.fadeDuration = duration;
}

// During a fade the current state is the one being left, so this turns true for the target only
// when the fade has ended.
bool Animator::IsInState(const std::string& state, int layer) const {
    const LayerRuntime* l = Layer(layer);
    return l && built_.get()->layers[layer].states[l->current.state].name == state;
}

std::string Animator::GetCurrentStateName(int layer) const {
    const LayerRuntime* l = Layer(layer);
    return l ? built_.get()->layers[layer].states[l->current.state].name : std::string();
}

std::string Animator::GetNextStateName(int layer) const {
    const LayerRuntime* l = Layer(layer);
    return l && l->next.state >= 0 ? built_.get()->layers[layer].states[l->next.state].name : std::string();
}

bool Animator::IsInTransition(int layer) const {
    const LayerRuntime* l = Layer(layer);
    return l && l->next.state >= 0;
}

float Animator::GetCurrentStateNormalizedTime(int layer) const {
    const LayerRuntime* l = Layer(layer);
    if (!l) return 0;
    // Not wrapped: a looping 2 s state at 5 s gives 2.5, so the whole part counts finished passes.
    // A state that does not loop stops at 1 as it advances.
    return static_cast<float>(l->current.time / built_.get()->layers[layer].states[l->current.state].length);
}

std::vector<AnimatorLayerPose> Animator::Pose() const {
    std::vector<AnimatorLayerPose> out;
    if (!Sync(nullptr)) return out;
    const AnimatorController& c = *built_.get();
    auto phase = [](const Playing& p, const AnimatorState& s) { return Phase(p.time, s); };
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const LayerRuntime& l = layers_[i];
        const AnimatorLayer& data = c.layers[i];
        AnimatorLayerPose pose;
        pose.layer = data.name;
        pose.weight = l.weight;
        // The two weights add up to 1: 0.1 s into a 0.4 s fade the old state gets 0.75 and the new
        // one 0.25. A fade from a frozen pose is still reported under the current state's name.
        const float blend = l.next.state >= 0 ? math::Clamp01(l.fadeElapsed / l.fadeDuration) : 0.0f;
        const AnimatorState& cur = data.states[l.current.state];
        pose.states.push_back({cur.name, phase(l.current, cur), 1 - blend});
        if (l.next.state >= 0) {
            const AnimatorState& nxt = data.states[l.next.state];
            pose.states.push_back({nxt.name, phase(l.next, nxt), blend});
        }
        out.push_back(std::move(pose));
    }
    return out;
}

// ---- The step ----------------------------------------------------------------------

float Animator::StateRate(const AnimatorState& state) const {
    // Clip seconds per second of frame time. Animator speed 2, state speed 0.5 and a speed
    // parameter of 3 give 3. A negative animator speed or parameter stops the state instead of
    // running it backwards.
    float rate = std::max(0.0f, speed) * state.speed;
    if (state.speedParameter >= 0) rate *= std::max(0.0f, values_[state.speedParameter]);
    return rate;
}

// Moves one state's clock and gathers the events it passed in the half-open range from a up to,
// but not including, b. An event exactly on a step's border thus fires once, in the step that
// starts there.
void Animator::AdvancePlaying(Playing& p, const AnimatorState& s, double step, bool collect,
                              std::vector<PendingEvent>& out) const {
    const double a = p.time;
    double b = a + step * StateRate(s);
    if (!s.loop) b = std::min(b, static_cast<double>(s.length));
    p.time = b;
    // The clock has already moved, so a muted layer keeps time. A clip held at its end has b equal
    // to a and leaves here, which stops its end event from firing again every frame.
    if (!collect || !(b > a)) return;
    if (s.loop) {
        // Each pass over the clip fires its events once: pass k covers
        // [k * length, (k + 1) * length).
        const long first = static_cast<long>(std::floor(a / s.length));
        const long last = std::min(static_cast<long>(std::floor(b / s.length)), first + kMaxPassesPerStep);
        for (long k = first; k <= last; ++k)
            for (const AnimationEvent& e : s.events) {
                // With a length of 2, an event at 0.25 and a step from 3.5 to 4.5, passes 1 and 2
                // are tried: 2.25 is already behind, 4.25 fires.
                const double at = k * static_cast<double>(s.length) + e.time;
                if (at >= a && at < b) out.push_back({&e});
            }
        return;
    }
    // A clip that stops at its end fires an event placed at the very end when it gets there.
    const bool reachedEnd = b >= s.length;
    // The first test alone would miss an event at 1 in a 1 s clip, as b never goes past 1. The
    // second also takes events placed beyond the length.
    for (const AnimationEvent& e : s.events)
        if ((e.time >= a && e.time < b) || (reachedEnd && e.time >= s.length)) out.push_back({&e});
}

// All conditions must hold; a transition without conditions passes, leaving the exit time, if it
// has one, to decide.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v != 0; break;
            case ConditionMode::IfNot: ok = v == 0; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            case ConditionMode::Equals: ok = v == c.threshold; break;
            case ConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Starts at most one transition per step: the first in the controller's order that passes every
// test. The order of the list is therefore its priority.
void Animator::Transitions(int layerIndex, LayerRuntime& layer) {
    const AnimatorController& c = *built_.get();
    const AnimatorLayer& data = c.layers[layerIndex];
    for (const AnimatorTransition& t : data.transitions) {
        if (t.from != AnimatorTransition::kAnyState && t.from != layer.current.state) continue;
        // Without this an any-state transition whose conditions stay true would restart its own
        // target over and over.
        if (t.from == AnimatorTransition::kAnyState && t.to == layer.current.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
            const AnimatorState& s = data.states[layer.current.state];
            // Measured in unwrapped passes: an exit time of 0.75 in a 2 s loop opens at 1.5 s and
            // stays open in later passes. The small margin keeps rounding from holding back a time
            // that has been reached.
            if (layer.current.time / s.length + 1e-6 < t.exitTime) continue;
        }
        if (!ConditionsHold(t)) continue;
        // Triggers are used up only by the transition that fires, not by ones that were merely
        // tested. Values are shared by all layers, so an earlier layer can take a trigger before a
        // later one sees it.
        for (const AnimatorCondition& cond : t.conditions)
            if (c.parameters[cond.parameter].type == AnimatorParameterType::Trigger) values_[cond.parameter] = 0;
        StartFade(layer, t.to, t.duration);
        return;
    }
}

void Animator::Advance(float deltaTime) {
    // Written as a negated test so that NaN stops here too. A step of zero moves no clock and
    // tests no transition, but root motion must read as zero rather than keep last frame's value.
    if (!Sync("Advance") || !(deltaTime > 0)) {
        velocity_ = deltaPosition_ = Vector3{0};
        return;
    }
    const AnimatorController& c = *built_.get();
    const double step = deltaTime;
    pending_.clear();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        LayerRuntime& l = layers_[i];
        const AnimatorLayer& data = c.layers[i];
        // A layer of weight 0 still runs its clocks and transitions, so it is in the right state
        // when faded in; only its events are dropped.
        const bool audible = l.weight > 0;
        AdvancePlaying(l.current, data.states[l.current.state], step, audible, pending_);
        if (l.next.state >= 0) {
            AdvancePlaying(l.next, data.states[l.next.state], step, audible, pending_);
            // Fades follow the animator's speed but not that of the states: at speed 2 a 0.4 s
            // fade takes 0.2 s.
            l.fadeElapsed += static_cast<float>(step * std::max(0.0f, speed));
            if (l.fadeElapsed >= l.fadeDuration) {
                l.current = l.next;
                l.next = {};
                l.fadeFromFrozen = false;
            }
        }
        // Root motion is what played this frame, before a transition switches state.
        if (i == 0) UpdateRootMotion(deltaTime);
        // A running fade blocks the controller's transitions; only Play and CrossFade can cut it
        // short. A fade that ended just above counts as over, so the next transition can start in
        // the same step.
        if (l.next.state < 0) Transitions(static_cast<int>(i), l);
    }

    // Comes before the events, so their receivers find the model in this frame's pose.
    SamplePose();

    // Receivers may disable or deactivate this animator, or swap its
    // controller; events still due after that are dropped. The controller
    // stays alive (assets live as long as the engine), so the pending
    // pointers stay valid.
    Ref<Animator> self(this);
    if (!pending_.empty()) {
        // The local copy outlives both a nested Advance, which clears pending_, and the animator
        // itself.
        const std::vector<PendingEvent> due = pending_;
        for (const PendingEvent& p : due) {
            // self has to be tested first: the other checks read members of an animator that a
            // receiver may have destroyed.
            if (!self || !isActiveAndEnabled() || built_.get() != &c) return;
            if (gameObject()->SendMessage(p.event->function, p.event->arg) == 0)
                Warn("@" + p.event->function, "animation event " + p.event->function + " of controller '" + c.name +
                                                  "' has no receiver on " + gameObject()->Path());
        }
        // The loop checks before each event, so what the last receiver did is only caught here.
        if (!self || !isActiveAndEnabled()) return;
    }

    // Receivers of OnAnimatorMove may add or remove components: they are
    // called from a copy of the list, made only when one is there.
    const auto& own = gameObject()->components();
    // Disabled movers count here as well. The loop below skips them, and if no mover takes the
    // motion the built-in one still applies.
    const bool anyMover = std::any_of(own.begin(), own.end(), [this](const auto& comp) {
        return comp.get() != this && comp->handlesAnimatorMove();
    });
    if (!anyMover) {
        if (applyRootMotion) ApplyBuiltinRootMotion();
        return;
    }
    bool handled = false;
    std::vector<Behaviour*> comps;
    comps.reserve(own.size());
    for (const auto& comp : own) comps.push_back(comp.get());
    for (Behaviour* b : comps) {
        // Tested at each turn, not when the copy is made, because an earlier receiver may have
        // destroyed or disabled this one.
        if (b == this || !b->alive() || !b->isActiveAndEnabled() || !b->handlesAnimatorMove()) continue;
        engine().Guard(b, "OnAnimatorMove", [b] { b->OnAnimatorMove(); });
        // Asked again after the call: a mover that died or stopped handling the motion does not
        // suppress the built-in root motion.
        if (b->alive() && b->handlesAnimatorMove()) handled = true;
    }
    if (!handled && applyRootMotion && self) ApplyBuiltinRootMotion();
}

// ---- Posing ------------------------------------------------------------------------

void Animator::AddStatePose(int layer, const AnimatorState& state, const Playing& playing, float weight) {
    if (state.motions.empty() || !(weight > 0)) return;
    // All motions of a state share one phase, each scaled by its own clip length. At phase 0.5 a 1
    // s clip is read at 0.5 s and a 0.6 s clip at 0.3 s, so their strides stay matched.
    const float phase = Phase(playing.time, state);
    const auto& motions = state.motions;
    if (motions.size() == 1 || state.blendParameter < 0) {
        pose_->AddMotion(layer, *motions[0].clip, phase * motions[0].clip->length, weight);
        return;
    }
    // 1D blend: the two motions around the parameter, or the end one alone.
    const float v = values_[state.blendParameter];
    std::size_t hi = 0;
    while (hi < motions.size() && motions[hi].threshold < v) ++hi;
    // hi is the first motion whose threshold is not below the parameter, which needs thresholds in
    // ascending order. At either end of the range there is no pair to blend.
    if (hi == 0 || hi == motions.size()) {
        const StateMotion& m = motions[hi == 0 ? 0 : motions.size() - 1];
        pose_->AddMotion(layer, *m.clip, phase * m.clip->length, weight);
        return;
    }
    const StateMotion& a = motions[hi - 1];
    const StateMotion& b = motions[hi];
    // Thresholds 0, 2 and 6 with a value of 3 give s = 0.25: the motion at 2 gets 0.75 of the
    // weight and the one at 6 gets 0.25. The divisor is above zero because a lies below the value
    // and b does not.
    const float s = (v - a.threshold) / (b.threshold - a.threshold);
    pose_->AddMotion(layer, *a.clip, phase * a.clip->length, weight * (1 - s));
    pose_->AddMotion(layer, *b.clip, phase * b.clip->length, weight * s);
}

void Animator::SamplePose() {
    const AnimatorController& c = *built_.get();
    // A controller without clips still runs states, events and root motion; it just never needs a
    // binding.
    if (c.clips.empty()) return;
    if (!pose_ || pose_->controller() != &c) {
        pose_ = std::make_unique<PoseBinding>();
        pose_->Bind(*gameObject(), c, values_, [this](const std::string& key, const std::string& text) { Warn("~" + key, text); });
    }
    pose_->Begin();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const LayerRuntime& l = layers_[i];
        const AnimatorLayer& data = c.layers[i];
        const int li = static_cast<int>(i);
        if (l.weight > 0) {
            if (l.next.state >= 0) {
                const float blend = math::Clamp01(l.fadeElapsed / l.fadeDuration);
                // The frozen pose stands in for the current state, which keeps running but is not
                // sampled.
                if (l.fadeFromFrozen) pose_->AddFrozen(li, 1 - blend);
                else AddStatePose(li, data.states[l.current.state], l.current, 1 - blend);
                AddStatePose(li, data.states[l.next.state], l.next, blend);
            } else {
                AddStatePose(li, data.states[l.current.state], l.current, 1);
            }
        }
        // Called for muted layers too, so every layer is closed in controller order before Write.
        pose_->EndLayer(li, l.weight);
    }
    pose_->Write();
}

void Animator::UpdateRootMotion(float deltaTime) {
    velocity_ = Vector3{0};
    if (!layers_.empty()) {
        // Root motion comes from the base layer, blended across a cross-fade.
        const LayerRuntime& l = layers_[0];
        const AnimatorLayer& data = built_.get()->layers[0];
        const AnimatorState& cur = data.states[l.current.state];
        // Root motion is a velocity in the object's own space, scaled by the state's rate so that
        // faster playback covers more ground.
        Vector3 local = cur.rootMotion * StateRate(cur);
        if (l.next.state >= 0) {
            const AnimatorState& nxt = data.states[l.next.state];
            const float blend = math::Clamp01(l.fadeElapsed / l.fadeDuration);
            // A quarter into a fade from 2 to 4 units per second, both at rate 1, this gives 2 *
            // 0.75 + 4 * 0.25 = 2.5.
            local = local * (1 - blend) + nxt.rootMotion * StateRate(nxt) * blend;
        }
        // States without root motion (most) leave the velocity at rest.
        if (local != Vector3{0}) velocity_ = transform()->rotation() * local;
    }
    deltaPosition_ = velocity_ * deltaTime;
}

void Animator::ApplyBuiltinRootMotion() { transform()->SetPosition(transform()->position() + deltaPosition_); }

void Animator::OnEnable() { engine().System<AnimationSystem>().Add(*this); }

void Animator::OnDisable() {
    // FindSystem may return null, so disabling also works when there is no animation system to
    // leave.
    if (auto* system = engine().FindSystem<AnimationSystem>()) system->Remove(*this);
}

MECHA_COMPONENT(Animator) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Field("updateMode", &Animator::updateMode);
    t.Op("SetTrigger", &Animator::SetTrigger);
    t.Op("SetBoolTrue", &Animator::SetBoolTrue);
    t.Op("SetBoolFalse", &Animator::SetBoolFalse);
    t.Op("ResetTrigger", &Animator::ResetTrigger);
    // Takes the state name alone; layer and start time are left to Play's default arguments.
    t.Op("Play", ArgType::String, [](Animator& a, const Value& v) { a.Play(std::get<std::string>(v)); });
}

}  // namespace platform
