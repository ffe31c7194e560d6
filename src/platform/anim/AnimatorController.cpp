/*
 * Turns a controller's JSON into an AnimatorController and lets scene data refer to one by name.
 * Parameters are read first, then the layers one by one, and within a layer the states come before
 * its default state and transitions. The order matters because names are resolved to vector
 * indices on the spot, so whatever a name refers to must already be in place. The first fault ends
 * the load through Reader::Fail, with the path of the faulty entry, and the half-built controller
 * is discarded. The asset registration and the field codec at the two ends connect this loading to
 * the asset store and to scene files.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <initializer_list>

#include "platform/anim/AnimFileReader.h"
#include "platform/core/Assets.h"

namespace platform {

namespace {

using nlohmann::json;
using animfile::Reader;

// The closing Fail call takes the place of a return, so this function, like the lookups further
// down that index right after a check, relies on Fail never returning.
AnimatorParameterType ParameterType(const Reader& r, const std::string& path, const std::string& type) {
    if (type == "bool") return AnimatorParameterType::Bool;
    if (type == "float") return AnimatorParameterType::Float;
    if (type == "int") return AnimatorParameterType::Int;
    if (type == "trigger") return AnimatorParameterType::Trigger;
    r.Fail(path, "unknown parameter type '" + type + "' (bool, float, int or trigger)");
}

// Each parameter is appended only after its checks, so the duplicate test sees just the earlier
// entries. The position in the list becomes the parameter's index, which states and conditions
// store.
void ReadParameters(const Reader& r, const json& data, AnimatorController& c) {
    const json& list = r.Array(data, "", "parameters", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Reader::Index("parameters", i);
        const json& p = list[i];
        r.Keys(p, path, {"name", "type", "default"});
        AnimatorParameter param;
        param.name = r.String(p, path, "name");
        if (c.FindParameter(param.name) >= 0) r.Fail(path + ".name", "parameter '" + param.name + "' appears twice");
        param.type = ParameterType(r, path + ".type", r.String(p, path, "type"));
        if (p.contains("default")) {
            const json& d = p["default"];
            // The default must match the declared type: a bool or trigger takes only true or
            // false, an int refuses 1.5, while a float accepts 2 as well as 2.5. Without a default
            // the value stays 0.
            const bool flag = param.type == AnimatorParameterType::Bool || param.type == AnimatorParameterType::Trigger;
            if (flag && !d.is_boolean()) r.Fail(path + ".default", "expected true or false, got " + Reader::Shown(d));
            if (param.type == AnimatorParameterType::Int && !d.is_number_integer())
                r.Fail(path + ".default", "expected an integer, got " + Reader::Shown(d));
            if (param.type == AnimatorParameterType::Float && !d.is_number())
                r.Fail(path + ".default", "expected a number, got " + Reader::Shown(d));
            // Every type shares one float slot: true becomes 1, false 0, and an int default of 3
            // becomes 3.0.
            param.defaultValue = flag ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
        }
        c.parameters.push_back(std::move(param));
    }
}

// The JSON type picks the type of the argument. Integers are tested before numbers in general
// because is_number is true for both: 2 arrives as an int, 2.0 as a float. An explicit null gives
// the same empty value as leaving "arg" out.
Value EventArg(const Reader& r, const std::string& path, const json& a) {
    if (a.is_null()) return {};
    if (a.is_boolean()) return a.get<bool>();
    if (a.is_number_integer()) return a.get<int>();
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    r.Fail(path, "expected a number, true/false or a string, got " + Reader::Shown(a));
}

// A clip named by file (read once per controller) or written inline.
const AnimationClip* ReadClip(const Reader& r, const std::string& path, const json& j, AnimatorController& c,
                              const std::filesystem::path& clipDir) {
    std::unique_ptr<AnimationClip> clip;
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        // A clip already read for this controller is returned as it is, so two states naming
        // "Walk" share one entry. Its curves were checked on the first read, and the parameter
        // list no longer changes by then, so the checks below need not run again.
        for (const auto& known : c.clips)
            if (known->name == name) return known.get();
        // The name becomes part of a file path two steps further on, so it is checked before it is
        // joined to the folder.
        if (!animfile::SafeAssetName(name)) r.Fail(path, "clip name '" + name + "' is not a plain file name");
        if (clipDir.empty()) r.Fail(path, "clip '" + name + "' names a file, but this controller has no clips folder");
        // A fault inside the clip file is reported again under the controller's entry, so the
        // message shows both which state asked for the clip and what is wrong in it.
        try {
            clip = AnimationClip::LoadFile(clipDir / (name + ".json"), name);
        } catch (const AssetError& e) {
            r.Fail(path, std::string("clip '") + name + "': " + e.what());
        }
    } else if (j.is_object()) {
        // The inline clip's faults read "file: layers[0].states[1].clip: curves[0].keys: ...".
        clip = AnimationClip::FromJson(j, "", r.source() + ": " + path);
        clip->name = "(inline)";
    } else {
        r.Fail(path, "expected a clip name or an inline clip, got " + Reader::Shown(j));
    }
    // Curves that drive a parameter can be checked only here, since a clip on its own does not
    // know the controller's parameters. For a clip file "Blink" whose third curve is at fault, the
    // path reads "layers[0].states[1].clip (clip 'Blink').curves[2].parameter".
    for (std::size_t i = 0; i < clip->curves.size(); ++i) {
        const AnimationCurve& curve = clip->curves[i];
        if (curve.target != CurveTarget::Parameter) continue;
        const int p = c.FindParameter(curve.field);
        const std::string where = path + (j.is_string() ? " (clip '" + clip->name + "')" : std::string()) + ".curves[" +
                                  std::to_string(i) + "].parameter";
        if (p < 0) r.Fail(where, "no parameter '" + curve.field + "'");
        if (c.parameters[p].type != AnimatorParameterType::Float)
            r.Fail(where, "parameter '" + curve.field + "' is not a float");
    }
    // The states keep raw pointers to clips. They stay valid while this vector grows because it
    // holds unique_ptrs: only the pointers move, not the clips.
    c.clips.push_back(std::move(clip));
    return c.clips.back().get();
}

// Fills the state's motions in one of three ways: a single clip with blendParameter left at -1,
// several clips with a blend parameter, or none at all.
void ReadMotions(const Reader& r, const std::string& path, const json& s, AnimatorState& state, AnimatorController& c,
                 const std::filesystem::path& clipDir) {
    if (s.contains("clip") && s.contains("blend")) r.Fail(path, "a state has a clip or a blend, not both");
    if (s.contains("clip")) {
        state.motions.push_back({ReadClip(r, path + ".clip", s["clip"], c, clipDir), 0});
        return;
    }
    if (!s.contains("blend")) return;
    const std::string bpath = path + ".blend";
    const json& b = s["blend"];
    r.Keys(b, bpath, {"parameter", "motions"});
    const std::string p = r.String(b, bpath, "parameter");
    state.blendParameter = c.FindParameter(p);
    if (state.blendParameter < 0) r.Fail(bpath + ".parameter", "no parameter '" + p + "'");
    if (c.parameters[state.blendParameter].type != AnimatorParameterType::Float)
        r.Fail(bpath + ".parameter", "parameter '" + p + "' is not a float");
    const json& motions = r.Array(b, bpath, "motions", true);
    if (motions.empty()) r.Fail(bpath + ".motions", "needs at least one motion");
    for (std::size_t i = 0; i < motions.size(); ++i) {
        const std::string mpath = Reader::Index(bpath + ".motions", i);
        const json& m = motions[i];
        r.Keys(m, mpath, {"clip", "threshold"});
        if (!m.contains("clip")) r.Fail(mpath + ".clip", "missing");
        if (!m.contains("threshold")) r.Fail(mpath + ".threshold", "missing");
        const float threshold = r.Number(m, mpath, "threshold", 0);
        // Thresholds must rise strictly, so 0, 1, 3 passes and 0, 1, 1 fails. The list is thereby
        // sorted without a sort, and no two neighbours enclose an empty range.
        if (!state.motions.empty() && threshold <= state.motions.back().threshold)
            r.Fail(mpath + ".threshold", "thresholds must increase");
        state.motions.push_back({ReadClip(r, mpath + ".clip", m["clip"], c, clipDir), threshold});
    }
}

AnimatorState ReadState(const Reader& r, const std::string& path, const json& s, AnimatorController& c,
                        const std::filesystem::path& clipDir) {
    r.Keys(s, path, {"name", "length", "loop", "speed", "speedParameter", "rootMotion", "events", "clip", "blend"});
    AnimatorState state;
    state.name = r.String(s, path, "name");
    // Motions come first because the state's length defaults to theirs, and the event times
    // further down are checked against that length.
    ReadMotions(r, path, s, state, c, clipDir);
    if (!state.motions.empty()) {
        // The preset length of 1 is cleared so that it cannot win over shorter clips: motions of
        // 0.8 and 0.6 seconds give 0.8. A state without motions keeps the 1.
        state.length = 0;
        for (const StateMotion& m : state.motions) state.length = std::max(state.length, m.clip->length);
    }
    // An explicit "length" replaces the derived one, even when it is shorter than the clips. The
    // check that follows applies to either source, so a state never ends up with length 0.
    state.length = r.Number(s, path, "length", state.length);
    if (!(state.length > 0)) r.Fail(path + ".length", "must be greater than 0");
    state.loop = r.Bool(s, path, "loop", false);
    state.speed = r.Number(s, path, "speed", 1);
    if (!(state.speed >= 0)) r.Fail(path + ".speed", "must not be negative");
    if (s.contains("speedParameter")) {
        const std::string p = r.String(s, path, "speedParameter");
        state.speedParameter = c.FindParameter(p);
        if (state.speedParameter < 0) r.Fail(path + ".speedParameter", "no parameter '" + p + "'");
        if (c.parameters[state.speedParameter].type != AnimatorParameterType::Float)
            r.Fail(path + ".speedParameter", "parameter '" + p + "' is not a float");
    }
    if (s.contains("rootMotion")) {
        const json& m = s["rootMotion"];
        if (m.is_number()) {
            // A single number is a speed along local z: 0.5 becomes (0, 0, 0.5).
            state.rootMotion = Vector3{0, 0, m.get<float>()};
        } else if (m.is_array() && m.size() == 3 && std::all_of(m.begin(), m.end(), [](const json& v) { return v.is_number(); })) {
            state.rootMotion = Vector3{m[0].get<float>(), m[1].get<float>(), m[2].get<float>()};
        } else {
            r.Fail(path + ".rootMotion", "expected a speed or [x, y, z], got " + Reader::Shown(m));
        }
    }
    const json& events = r.Array(s, path, "events", false);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string epath = Reader::Index(path + ".events", i);
        const json& e = events[i];
        r.Keys(e, epath, {"time", "function", "arg"});
        if (!e.contains("time")) r.Fail(epath + ".time", "missing");
        AnimationEvent ev;
        ev.time = r.Number(e, epath, "time", 0);
        // Both ends are allowed, so an event may sit exactly at the start or at the end of the
        // state.
        if (ev.time < 0 || ev.time > state.length)
            r.Fail(epath + ".time", "must lie within the clip (0.." + Reader::Shown(state.length) + " s)");
        ev.function = r.String(e, epath, "function");
        if (e.contains("arg")) ev.arg = EventArg(r, epath + ".arg", e["arg"]);
        state.events.push_back(std::move(ev));
    }
    // The file may list events in any order. The stable sort puts them in time order and leaves
    // events with equal times as the file has them.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return state;
}

// Checks the mode together with the parameter's type: "if" and "ifNot" need a bool or trigger, the
// comparisons a float or int. The type test for comparisons comes after the name test, so a
// misspelt mode is reported as unknown whatever the parameter is.
ConditionMode Mode(const Reader& r, const std::string& path, const std::string& mode, AnimatorParameterType type) {
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    if (mode == "if" || mode == "ifNot") {
        if (!flag) r.Fail(path, "'" + mode + "' needs a bool or trigger parameter");
        return mode == "if" ? ConditionMode::If : ConditionMode::IfNot;
    }
    ConditionMode m = ConditionMode::Greater;
    if (mode == "greater") m = ConditionMode::Greater;
    else if (mode == "less") m = ConditionMode::Less;
    else if (mode == "equals") m = ConditionMode::Equals;
    else if (mode == "notEqual") m = ConditionMode::NotEqual;
    else r.Fail(path, "unknown mode '" + mode + "' (if, ifNot, greater, less, equals, notEqual)");
    if (flag) r.Fail(path, "'" + mode + "' needs a float or int parameter");
    return m;
}

// Needs the layer's states to be complete, since both ends are stored as indices into them.
AnimatorTransition ReadTransition(const Reader& r, const std::string& path, const json& t, const AnimatorLayer& layer,
                                  const AnimatorController& c) {
    r.Keys(t, path, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition tr;
    const std::string from = r.String(t, path, "from");
    // "any" is handled before the lookup because kAnyState and FindState's "not found" are both
    // -1. Without the check inside, a misspelt source state would silently become a transition
    // from any state. It also means that a state named "any" cannot be given as a source.
    if (from != "any") {
        tr.from = layer.FindState(from);
        if (tr.from < 0) r.Fail(path + ".from", "no state '" + from + "' in layer '" + layer.name + "'");
    }
    const std::string to = r.String(t, path, "to");
    tr.to = layer.FindState(to);
    if (tr.to < 0) r.Fail(path + ".to", "no state '" + to + "' in layer '" + layer.name + "'");
    // The presence of the key decides whether an exit time applies; the fallback of 1 below is
    // only a filler when it is absent. Values above 1 are accepted, as normalised time counts on
    // past 1 in looping states.
    tr.hasExitTime = t.contains("exitTime");
    tr.exitTime = r.Number(t, path, "exitTime", 1);
    if (tr.exitTime < 0) r.Fail(path + ".exitTime", "must not be negative");
    tr.duration = r.Number(t, path, "duration", 0);
    if (tr.duration < 0) r.Fail(path + ".duration", "must not be negative");
    tr.canTransitionToSelf = r.Bool(t, path, "canTransitionToSelf", false);
    const json& conds = r.Array(t, path, "conditions", false);
    for (std::size_t i = 0; i < conds.size(); ++i) {
        const std::string cpath = Reader::Index(path + ".conditions", i);
        const json& cj = conds[i];
        r.Keys(cj, cpath, {"parameter", "mode", "threshold"});
        AnimatorCondition cond;
        const std::string p = r.String(cj, cpath, "parameter");
        cond.parameter = c.FindParameter(p);
        if (cond.parameter < 0) r.Fail(cpath + ".parameter", "no parameter '" + p + "'");
        cond.mode = Mode(r, cpath + ".mode", r.String(cj, cpath, "mode"), c.parameters[cond.parameter].type);
        // Comparisons must state their threshold, so that a forgotten one is not taken for 0. For
        // "if" and "ifNot" it may be left out and stays 0.
        const bool compares = cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot;
        if (compares && !cj.contains("threshold")) r.Fail(cpath + ".threshold", "missing");
        cond.threshold = r.Number(cj, cpath, "threshold", 0);
        tr.conditions.push_back(cond);
    }
    // A transition with neither would fire on every frame.
    if (tr.conditions.empty() && !tr.hasExitTime) r.Fail(path, "needs conditions or an exitTime");
    return tr;
}

// Builds each layer in a local object and appends it once complete, so the duplicate-name check
// looks only at earlier layers. States and transitions of one layer cannot refer to those of
// another, as lookups go through the local layer.
void ReadLayers(const Reader& r, const json& data, AnimatorController& c, const std::filesystem::path& clipDir) {
    const json& list = r.Array(data, "", "layers", true);
    if (list.empty()) r.Fail("layers", "needs at least one layer");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Reader::Index("layers", i);
        const json& l = list[i];
        r.Keys(l, path, {"name", "weight", "defaultState", "states", "transitions", "mask"});
        AnimatorLayer layer;
        layer.name = r.String(l, path, "name");
        if (c.FindLayer(layer.name) >= 0) r.Fail(path + ".name", "layer '" + layer.name + "' appears twice");
        layer.defaultWeight = r.Number(l, path, "weight", 1);
        if (layer.defaultWeight < 0 || layer.defaultWeight > 1) r.Fail(path + ".weight", "must lie in 0..1");
        const json& states = r.Array(l, path, "states", true);
        if (states.empty()) r.Fail(path + ".states", "needs at least one state");
        for (std::size_t s = 0; s < states.size(); ++s) {
            const std::string spath = Reader::Index(path + ".states", s);
            AnimatorState state = ReadState(r, spath, states[s], c, clipDir);
            if (layer.FindState(state.name) >= 0) r.Fail(spath + ".name", "state '" + state.name + "' appears twice");
            layer.states.push_back(std::move(state));
        }
        const json& mask = r.Array(l, path, "mask", false);
        for (std::size_t m = 0; m < mask.size(); ++m) {
            if (!mask[m].is_string()) r.Fail(Reader::Index(path + ".mask", m), "expected a part path, got " + Reader::Shown(mask[m]));
            // Slashes at either end are dropped, so "/Torso/RightArm/" is stored as
            // "Torso/RightArm".
            std::string part = mask[m].get<std::string>();
            while (!part.empty() && part.front() == '/') part.erase(0, 1);
            while (!part.empty() && part.back() == '/') part.pop_back();
            layer.mask.push_back(std::move(part));
        }
        // Can be resolved only after the states are read. Without the key the index stays 0, the
        // first state listed.
        if (l.contains("defaultState")) {
            const std::string d = r.String(l, path, "defaultState");
            layer.defaultState = layer.FindState(d);
            if (layer.defaultState < 0) r.Fail(path + ".defaultState", "no state '" + d + "'");
        }
        const json& transitions = r.Array(l, path, "transitions", false);
        for (std::size_t t = 0; t < transitions.size(); ++t)
            layer.transitions.push_back(ReadTransition(r, Reader::Index(path + ".transitions", t), transitions[t], layer, c));
        // "any" transitions take precedence, each group keeping file order.
        std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                              [](const AnimatorTransition& t) { return t.from == AnimatorTransition::kAnyState; });
        c.layers.push_back(std::move(layer));
    }
}

// The initialiser runs for its side effect: it registers the loader for kind "controller" during
// static initialisation. The constant itself carries no information.
[[maybe_unused]] const bool kRegistered = [] {
    Assets::RegisterKind("controller", [](Assets& assets, const std::string& name) {
        if (!animfile::SafeAssetName(name)) throw AssetError("controller name '" + name + "' is not a plain file name");
        Assets::Loaded loaded;
        auto controller = AnimatorController::LoadFile(assets.dataDir() / "anims" / (name + ".json"), name);
        // The raw pointer is taken before ownership moves on the next line; afterwards controller
        // would be null.
        loaded.object = controller.get();
        loaded.owned = std::move(controller);
        return loaded;
    });
    return true;
}();

}  // namespace

// Returns the index of the first match or -1, which callers must test before indexing. Transitions
// and defaultState store this index, so reordering the states of a loaded layer would make them
// point at the wrong ones.
int AnimatorLayer::FindState(const std::string& state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// The index found here is kept in conditions, blendParameter and speedParameter, so the parameter
// list must keep its order once layers have been read.
int AnimatorController::FindParameter(const std::string& parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(const std::string& layer) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layer) return static_cast<int>(i);
    return -1;
}

// Returns a complete controller or throws; the unique_ptr frees the partial one on the way out.
// With an empty clipDir, inline clips still work but a clip given by name is a fault.
std::unique_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& data, const std::string& name,
                                                                 const std::string& source,
                                                                 const std::filesystem::path& clipDir) {
    Reader r(source);
    r.Keys(data, "", {"parameters", "layers"});
    auto c = std::make_unique<AnimatorController>();
    c->name = name;
    ReadParameters(r, data, *c);
    ReadLayers(r, data, *c, clipDir);
    return c;
}

// Clips are looked up beside the controller file: data/anims/Hero.json takes its clips from
// data/anims/clips. The file's path serves as the source shown in messages.
std::unique_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& file,
                                                                 const std::string& name) {
    return FromJson(animfile::ReadJsonFile(file, "controller file"), name, file.string(), file.parent_path() / "clips");
}

void FieldCodec<Ref<AnimatorController>>::Read(const json& j, Ref<AnimatorController>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // The object must hold exactly this one key, so an extra or misspelt key is a fault here too.
    if (!j.is_object() || j.size() != 1 || !j.contains("controller") || !j["controller"].is_string())
        codec::Fail("null or {\"controller\": \"Name\"}", j);
    Object& asset = ctx.ResolveAsset("controller", j["controller"].get<std::string>());
    // The asset arrives as a plain Object, so its actual type is checked before the reference is
    // set; on a mismatch, out keeps its old value.
    auto* controller = dynamic_cast<AnimatorController*>(&asset);
    if (!controller) throw FieldError("asset '" + j["controller"].get<std::string>() + "' is not a controller");
    out = controller;
}

// Writes only the name, the form Read accepts, and null for an empty reference. The name must
// therefore stay the one the asset is loaded under, or the written reference would not lead back
// to it.
json FieldCodec<Ref<AnimatorController>>::Write(const Ref<AnimatorController>& controller) {
    if (!controller) return nullptr;
    return json{{"controller", controller.get()->name}};
}

}  // namespace platform
