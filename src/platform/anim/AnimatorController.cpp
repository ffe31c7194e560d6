#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"

namespace platform {

namespace {

using nlohmann::json;

// Walks the controller file keeping the path of the entry being read, so
// every fault names the file and the exact place.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw AssetError(source_ + ": " + (path.empty() ? std::string("top level") : path) + ": " + problem);
    }

    void Keys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) Fail(path, "expected an object, got " + Shown(j));
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
                Fail(Join(path, it.key()), "unknown key");
    }

    const json& Array(const json& j, const std::string& path, const char* key, bool required) const {
        static const json kEmpty = json::array();
        if (!j.contains(key)) {
            if (required) Fail(Join(path, key), "missing");
            return kEmpty;
        }
        const json& a = j[key];
        if (!a.is_array()) Fail(Join(path, key), "expected an array, got " + Shown(a));
        return a;
    }

    std::string String(const json& j, const std::string& path, const char* key) const {
        if (!j.contains(key)) Fail(Join(path, key), "missing");
        const json& v = j[key];
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(Join(path, key), "expected a non-empty string, got " + Shown(v));
        return v.get<std::string>();
    }

    float Number(const json& j, const std::string& path, const char* key, float fallback) const {
        if (!j.contains(key)) return fallback;
        const json& v = j[key];
        if (!v.is_number()) Fail(Join(path, key), "expected a number, got " + Shown(v));
        return v.get<float>();
    }

    bool Bool(const json& j, const std::string& path, const char* key, bool fallback) const {
        if (!j.contains(key)) return fallback;
        const json& v = j[key];
        if (!v.is_boolean()) Fail(Join(path, key), "expected true or false, got " + Shown(v));
        return v.get<bool>();
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }
    static std::string Shown(const json& j) {
        std::string s = j.dump();
        return s.size() > 40 ? s.substr(0, 37) + "..." : s;
    }

private:
    std::string source_;
};

AnimatorParameterType ParameterType(const Reader& r, const std::string& path, const std::string& type) {
    if (type == "bool") return AnimatorParameterType::Bool;
    if (type == "float") return AnimatorParameterType::Float;
    if (type == "int") return AnimatorParameterType::Int;
    if (type == "trigger") return AnimatorParameterType::Trigger;
    r.Fail(path, "unknown parameter type '" + type + "' (bool, float, int or trigger)");
}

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
            const bool flag = param.type == AnimatorParameterType::Bool || param.type == AnimatorParameterType::Trigger;
            if (flag && !d.is_boolean()) r.Fail(path + ".default", "expected true or false, got " + Reader::Shown(d));
            if (param.type == AnimatorParameterType::Int && !d.is_number_integer())
                r.Fail(path + ".default", "expected an integer, got " + Reader::Shown(d));
            if (param.type == AnimatorParameterType::Float && !d.is_number())
                r.Fail(path + ".default", "expected a number, got " + Reader::Shown(d));
            param.defaultValue = flag ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
        }
        c.parameters.push_back(std::move(param));
    }
}

Value EventArg(const Reader& r, const std::string& path, const json& a) {
    if (a.is_null()) return {};
    if (a.is_boolean()) return a.get<bool>();
    if (a.is_number_integer()) return a.get<int>();
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    r.Fail(path, "expected a number, true/false or a string, got " + Reader::Shown(a));
}

AnimatorState ReadState(const Reader& r, const std::string& path, const json& s, const AnimatorController& c) {
    r.Keys(s, path, {"name", "length", "loop", "speed", "speedParameter", "rootMotion", "events"});
    AnimatorState state;
    state.name = r.String(s, path, "name");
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
        if (ev.time < 0 || ev.time > state.length)
            r.Fail(epath + ".time", "must lie within the clip (0.." + Reader::Shown(state.length) + " s)");
        ev.function = r.String(e, epath, "function");
        if (e.contains("arg")) ev.arg = EventArg(r, epath + ".arg", e["arg"]);
        state.events.push_back(std::move(ev));
    }
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return state;
}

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

AnimatorTransition ReadTransition(const Reader& r, const std::string& path, const json& t, const AnimatorLayer& layer,
                                  const AnimatorController& c) {
    r.Keys(t, path, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition tr;
    const std::string from = r.String(t, path, "from");
    if (from != "any") {
        tr.from = layer.FindState(from);
        if (tr.from < 0) r.Fail(path + ".from", "no state '" + from + "' in layer '" + layer.name + "'");
    }
    const std::string to = r.String(t, path, "to");
    tr.to = layer.FindState(to);
    if (tr.to < 0) r.Fail(path + ".to", "no state '" + to + "' in layer '" + layer.name + "'");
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
        const bool compares = cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot;
        if (compares && !cj.contains("threshold")) r.Fail(cpath + ".threshold", "missing");
        cond.threshold = r.Number(cj, cpath, "threshold", 0);
        tr.conditions.push_back(cond);
    }
    // A transition with neither would fire on every frame.
    if (tr.conditions.empty() && !tr.hasExitTime) r.Fail(path, "needs conditions or an exitTime");
    return tr;
}

void ReadLayers(const Reader& r, const json& data, AnimatorController& c) {
    const json& list = r.Array(data, "", "layers", true);
    if (list.empty()) r.Fail("layers", "needs at least one layer");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Reader::Index("layers", i);
        const json& l = list[i];
        r.Keys(l, path, {"name", "weight", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        layer.name = r.String(l, path, "name");
        if (c.FindLayer(layer.name) >= 0) r.Fail(path + ".name", "layer '" + layer.name + "' appears twice");
        layer.defaultWeight = r.Number(l, path, "weight", 1);
        if (layer.defaultWeight < 0 || layer.defaultWeight > 1) r.Fail(path + ".weight", "must lie in 0..1");
        const json& states = r.Array(l, path, "states", true);
        if (states.empty()) r.Fail(path + ".states", "needs at least one state");
        for (std::size_t s = 0; s < states.size(); ++s) {
            const std::string spath = Reader::Index(path + ".states", s);
            AnimatorState state = ReadState(r, spath, states[s], c);
            if (layer.FindState(state.name) >= 0) r.Fail(spath + ".name", "state '" + state.name + "' appears twice");
            layer.states.push_back(std::move(state));
        }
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

// Names come from scene data; keep them inside the anims folder.
bool SafeAssetName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

[[maybe_unused]] const bool kRegistered = [] {
    Assets::RegisterKind("controller", [](Assets& assets, const std::string& name) {
        if (!SafeAssetName(name)) throw AssetError("controller name '" + name + "' is not a plain file name");
        Assets::Loaded loaded;
        auto controller = AnimatorController::LoadFile(assets.dataDir() / "anims" / (name + ".json"), name);
        loaded.object = controller.get();
        loaded.owned = std::move(controller);
        return loaded;
    });
    return true;
}();

}  // namespace

int AnimatorLayer::FindState(const std::string& state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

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

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& data, const std::string& name,
                                                                 const std::string& source) {
    Reader r(source);
    r.Keys(data, "", {"parameters", "layers"});
    auto c = std::make_unique<AnimatorController>();
    c->name = name;
    ReadParameters(r, data, *c);
    ReadLayers(r, data, *c);
    return c;
}

std::unique_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& file,
                                                                 const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string() + ": cannot open the controller file");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json data;
    JsonTextError error;
    if (!ParseJsonText(text.str(), data, error)) throw AssetError(file.string() + ": not valid JSON: " + error.message);
    return FromJson(data, name, file.string());
}

void FieldCodec<Ref<AnimatorController>>::Read(const json& j, Ref<AnimatorController>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_object() || j.size() != 1 || !j.contains("controller") || !j["controller"].is_string())
        codec::Fail("null or {\"controller\": \"Name\"}", j);
    Object& asset = ctx.ResolveAsset("controller", j["controller"].get<std::string>());
    auto* controller = dynamic_cast<AnimatorController*>(&asset);
    if (!controller) throw FieldError("asset '" + j["controller"].get<std::string>() + "' is not a controller");
    out = controller;
}

json FieldCodec<Ref<AnimatorController>>::Write(const Ref<AnimatorController>& controller) {
    if (!controller) return nullptr;
    return json{{"controller", controller.get()->name}};
}

}  // namespace platform
