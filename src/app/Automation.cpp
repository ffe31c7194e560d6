/*
 * Answers JSON requests, one per line, by looking up each command's handler in a shared table. Run
 * reads lines and passes them to Handle, which parses, dispatches and turns a thrown exception
 * into an error answer. Handlers check their input with the Require helpers, which throw, and then
 * act on the engine held in the AutomationContext. That context also carries the quit flag, which
 * handlers set and Run tests before reading on. The built-in commands enter the table during
 * static initialisation, before any session can start.
 */
#include "app/Automation.h"

#include <cmath>
#include <istream>
#include <limits>
#include <map>
#include <optional>
#include <ostream>

#include "app/CommandLine.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Registry.h"
#include "platform/kits/QualitySettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"

namespace app {

using namespace platform;

namespace {

// A function-local static is built on first use, so registrations in other source files work even
// if their statics are initialised before this file's. The map's key order is what makes Names()
// sorted.
std::map<std::string, AutomationHandler>& Table() {
    static std::map<std::string, AutomationHandler> table;
    return table;
}

// Field values written by automation resolve references against the running
// scene, and assets through the data folder, as a scene file would.
class RunningSceneContext final : public ReadContext {
public:
    explicit RunningSceneContext(Engine& engine) : engine_(engine) {}
    GameObject& ResolvePath(const std::string& path) override {
        GameObject* go = engine_.FindByPath(path);
        if (!go) throw FieldError("no object at " + path + " in the running scene");
        return *go;
    }
    // Whatever the asset lookup throws is passed on as a FieldError, the same type an unresolved
    // object path gives.
    Object& ResolveAsset(const std::string& kind, const std::string& name) override {
        try {
            return engine_.System<Assets>().Get(kind, name);
        } catch (const std::exception& e) {
            throw FieldError(e.what());
        }
    }
    // Nothing queued here runs by itself: whoever reads a field with this context must call
    // RunDeferred afterwards.
    void Defer(std::function<void()> fixup) override { deferred_.push_back(std::move(fixup)); }
    void RunDeferred() {
        // A fixup may defer more; run until none is left.
        for (std::size_t i = 0; i < deferred_.size(); ++i) {
            // Moved out before the call because the fixup may itself call Defer, and a growing
            // vector would relocate the function while it runs.
            auto fn = std::move(deferred_[i]);
            fn();
        }
        deferred_.clear();
    }

private:
    Engine& engine_;
    std::vector<std::function<void()>> deferred_;
};

// A request's argument as an operation argument.
Value ToValue(AutomationContext& ctx, const json& j, ArgType wanted) {
    // Null stands for "no argument"; Call passes it when the request has none.
    if (j.is_null()) return std::monostate{};
    if (j.is_boolean()) return j.get<bool>();
    // Integers are taken before the general number test below, which would turn 3 into 3.0f. Large
    // unsigned numbers are replaced by 2147483648, one past the int maximum, so the range test
    // refuses them. Read directly as long long, 18446744073709551615 would become -1 and pass.
    if (j.is_number_integer()) {
        // Past the range of long long (an unsigned number) is past the int range too.
        const auto v = j.is_number_unsigned() && j.get<unsigned long long>() > std::numeric_limits<int>::max()
                           ? static_cast<long long>(std::numeric_limits<int>::max()) + 1
                           : j.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw AutomationError("arg " + j.dump() + " is out of the integer range");
        return static_cast<int>(v);
    }
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) {
        // A plain string is a path only when the operation wants an object; for other types it
        // stays text. The {"ref"} form below gives an object whatever is wanted, and leaves it to
        // the conversion in RequireArg to accept or refuse it.
        if (wanted == ArgType::Object) return Ref<GameObject>(&RequireObject(ctx, j.get<std::string>()));
        return j.get<std::string>();
    }
    if (j.is_object() && j.contains("ref") && j["ref"].is_string())
        return Ref<GameObject>(&RequireObject(ctx, j["ref"].get<std::string>()));
    throw AutomationError("arg must be a number, true/false, a string or {\"ref\":\"/path\"}, got " + codec::Shown(j));
}

// Both pointers are borrowed from the scene and own nothing.
struct Target {
    GameObject* object;
    Behaviour* component;
};

// The object is looked up before the component, so a wrong path is reported as such and not as a
// missing component.
Target RequireTarget(AutomationContext& ctx, const json& request) {
    GameObject& go = RequireObject(ctx, RequireString(request, "path"));
    Behaviour& b = RequireComponent(go, RequireString(request, "component"));
    return {&go, &b};
}

const FieldInfo& RequireField(const Behaviour& b, const std::string& field) {
    const FieldInfo* f = b.type().FindField(field);
    if (!f) throw AutomationError(b.typeName() + " has no field " + field);
    return *f;
}

// When a request carries several of the keys, "scene" wins over "index", and "index" over "file".
// Each way of loading yields a list of faults, and an empty list means success.
json Load(const json& request, AutomationContext& ctx) {
    SceneManager& scenes = ctx.engine.System<SceneManager>();
    std::vector<std::string> faults;
    if (request.contains("scene")) {
        faults = scenes.LoadSceneNow(RequireString(request, "scene"));
    } else if (request.contains("index")) {
        const json& i = request["index"];
        const int count = scenes.sceneCountInBuildSettings();
        // The type test comes first because get<long long>() throws on a non-number. An unsigned
        // value too large for long long wraps to a negative one, so the lower bound refuses it.
        if (!i.is_number_integer() || i.get<long long>() < 0 || i.get<long long>() >= count)
            throw AutomationError("index must be a build index, 0 to " + std::to_string(count - 1) + ", got " + codec::Shown(i));
        const std::string& name = scenes.buildList().scenes[i.get<std::size_t>()];
        // An entry of the build list can have an empty name; its index is in range but there is
        // nothing to load.
        if (name.empty()) throw AutomationError("build index " + i.dump() + " names no valid scene");
        faults = scenes.LoadSceneNow(name);
    } else if (request.contains("file")) {
        faults = scenes.LoadSceneFileNow(RequireString(request, "file"));
    } else {
        throw AutomationError("load takes \"scene\", \"index\" or \"file\"");
    }
    // Returned and not thrown, because an exception carries one message and the answer lists every
    // fault.
    if (!faults.empty()) {
        json answer = {{"ok", false}, {"error", faults.front()}, {"faults", faults}};
        return answer;
    }
    const Scene& active = scenes.GetActiveScene();
    return Ok({{"scene", active.name}, {"buildIndex", active.buildIndex}});
}

json Advance(const json& request, AutomationContext& ctx) {
    Engine& e = ctx.engine;
    int ran = 0;
    const bool byFrames = request.contains("frames");
    const bool bySeconds = request.contains("seconds");
    // Equal flags mean both keys or neither, so this one test refuses both cases.
    if (byFrames == bySeconds) throw AutomationError("advance takes either \"frames\" or \"seconds\"");
    if (e.quitRequested()) {
        // The flag is set before throwing, so the driver gets this error as its answer and the
        // session then ends.
        ctx.quit = true;
        throw AutomationError("the game has quit; no frame can run");
    }
    if (byFrames) {
        const json& f = request["frames"];
        if (!f.is_number_integer() || f.get<long long>() < 0 || f.get<long long>() > kMaxRunFrames)
            throw AutomationError("frames must be a whole number from 0 to " + std::to_string(kMaxRunFrames) + ", got " +
                                  codec::Shown(f));
        const int n = f.get<int>();
        // The quit request is tested before each frame, so "ran" can end below n and the answer
        // gives the frames that really ran. Zero frames is accepted and runs none.
        for (; ran < n && !e.quitRequested(); ++ran) ctx.Step();
    } else {
        // At the default frame time, 2.5 seconds comes to 150 frames. The small amount taken off
        // before rounding up absorbs division error: a quotient of 150.0000005 stays at 150 frames
        // and does not become 151.
        const double s = RequireNumber(request, "seconds");
        // Whole frames until `s` seconds of frame time have gone by.
        const double frames = std::ceil(s / ctx.frameTime - 1e-6);
        // Written as negated comparisons so that a NaN would fail too. The upper limit is tested
        // on the double, before llround, which has no defined result for values outside long long.
        if (!(s > 0) || !(frames <= kMaxRunFrames))
            throw AutomationError("seconds must be above 0 and come to at most " + std::to_string(kMaxRunFrames) +
                                  " frames, got " + codec::Shown(request["seconds"]));
        const long long n = std::llround(frames);
        for (; ran < n && !e.quitRequested(); ++ran) ctx.Step();
    }
    // Passes on a quit that the game asked for during these frames.
    if (e.quitRequested()) ctx.quit = true;
    return Ok({{"frames", ran},
               {"frame", e.time().frameCount},
               {"time", e.time().time},
               {"quit", e.quitRequested()}});
}

// An argument converted to the type an operation wants, or a fault naming both.
Value RequireArg(AutomationContext& ctx, const json& arg, ArgType wanted, const std::string& name, const std::string& typeName) {
    Value converted;
    // Two steps: ToValue picks a value from the JSON type, then ConvertValue fits it to the
    // operation's type. A false result becomes an error that names the operation and shows the
    // argument as it was sent.
    if (!ConvertValue(ToValue(ctx, arg, wanted), wanted, converted))
        throw AutomationError("operation " + name + " of " + typeName + " takes " + ArgTypeName(wanted) + ", got " +
                              codec::Shown(arg));
    return converted;
}

// Finds the component and operation, converts the arguments, and only then runs anything. A wrong
// path, name or argument is therefore reported with no effect on the game.
json Call(const json& request, AutomationContext& ctx) {
    Target t = RequireTarget(ctx, request);
    const std::string name = RequireString(request, "op");
    const OpInfo* op = t.component->type().FindOp(name);
    if (!op) throw AutomationError(t.component->typeName() + " has no operation " + name);
    const std::string& typeName = t.component->typeName();
    // "arg": one argument; "args": a list of one or two.
    if (request.contains("arg") && request.contains("args"))
        throw AutomationError("call takes \"arg\" or \"args\", not both");
    json args = json::array();
    if (request.contains("args")) {
        args = request["args"];
        // The array test is needed before the size: a JSON string or number has a size of 1 and
        // would pass the second test alone.
        if (!args.is_array() || args.size() > 2)
            throw AutomationError("\"args\" must be a list of one or two arguments, got " + codec::Shown(args));
    } else if (request.contains("arg")) {
        args.push_back(request["arg"]);
    }
    std::function<void()> invoke;
    if (args.size() == 2) {
        // Not every operation has a two-argument form, so this is tested before pairArgs is used.
        if (!op->callPair)
            throw AutomationError("operation " + name + " of " + typeName + " takes one argument (" +
                                  ArgTypeName(op->arg) + "), not two");
        Value first = RequireArg(ctx, args[0], op->pairArgs[0], name, typeName);
        Value second = RequireArg(ctx, args[1], op->pairArgs[1], name, typeName);
        invoke = [op, &t, first, second] { op->callPair(*t.component, first, second); };
    } else {
        // A missing "arg" and an empty "args" list both arrive here as null, and the conversion
        // decides whether the operation can go without an argument.
        Value converted = RequireArg(ctx, args.empty() ? json() : args[0], op->arg, name, typeName);
        invoke = [op, &t, converted] { op->call(*t.component, converted); };
    }
    // Only the operation itself runs inside this try. Its failure is reported to the engine
    // against the component and also sent back to the driver, whereas faults in the request above
    // reach the driver alone.
    try {
        invoke();
    } catch (const std::exception& e) {
        ctx.engine.ReportHookError(t.component, name.c_str(), e.what());
        throw AutomationError("operation " + name + " of " + Engine::Describe(t.component) + " failed: " + e.what());
    }
    return Ok();
}

// The value comes from the field's own writer, the same one Set uses to remember the old value
// before a change.
json Get(const json& request, AutomationContext& ctx) {
    Target t = RequireTarget(ctx, request);
    const FieldInfo& f = RequireField(*t.component, RequireString(request, "field"));
    return Ok({{"value", f.write(*t.component)}, {"type", f.type}});
}

json Set(const json& request, AutomationContext& ctx) {
    Target t = RequireTarget(ctx, request);
    const FieldInfo& f = RequireField(*t.component, RequireString(request, "field"));
    // Required before the field is touched, so a request without a value changes nothing.
    const json& value = Require(request, "value");
    // A value that fails half-way (the second element of a vector, a
    // reference that does not resolve) must leave the field as it was.
    const json before = f.write(*t.component);
    RunningSceneContext readCtx(ctx.engine);
    try {
        f.read(*t.component, value, readCtx);
        // Inside the try because a reference may be resolved only now; a failure here has to bring
        // the old value back as well.
        readCtx.RunDeferred();
    } catch (const std::exception& e) {
        // A fresh context, since the first may still hold fixups of the failed value, and running
        // those would write over the restored one.
        RunningSceneContext restoreCtx(ctx.engine);
        try {
            f.read(*t.component, before, restoreCtx);
            restoreCtx.RunDeferred();
        } catch (const std::exception&) {
            // The old value came from this very field; it reads back unless the
            // object it referred to has gone, and then null is what it held.
        }
        throw AutomationError(t.component->typeName() + "." + f.name + ": " + e.what());
    }
    // Read back from the field, so the driver sees what is now stored and not an echo of its
    // request.
    return Ok({{"value", f.write(*t.component)}});
}

// Walks depth first, listing a parent before its children. It goes on below objects that do not
// match and does not test for activity, so inactive branches are searched too.
void Collect(Transform* t, const std::function<bool(const GameObject&)>& match, json& out) {
    GameObject* go = t->gameObject();
    if (match(*go))
        out.push_back({{"path", go->Path()}, {"active", go->activeInHierarchy()}, {"activeSelf", go->activeSelf()}});
    for (Transform* c : t->children()) Collect(c, match, out);
}

// An object that is not found gives an empty list with "ok" true, unlike RequireObject, which
// makes it an error. A driver can thus check that something is absent. "path" is used first and
// gives at most one object; "name" comes before "tag".
json Find(const json& request, AutomationContext& ctx) {
    json objects = json::array();
    if (request.contains("path")) {
        if (GameObject* go = ctx.engine.FindByPath(RequireString(request, "path")))
            objects.push_back(
                {{"path", go->Path()}, {"active", go->activeInHierarchy()}, {"activeSelf", go->activeSelf()}});
    } else if (request.contains("name") || request.contains("tag")) {
        const bool byName = request.contains("name");
        const std::string wanted = RequireString(request, byName ? "name" : "tag");
        auto match = [&](const GameObject& go) { return (byName ? go.name : go.tag) == wanted; };
        for (Transform* root : ctx.engine.SceneRoots()) Collect(root, match, objects);
    } else {
        throw AutomationError("find takes \"path\", \"name\" or \"tag\"");
    }
    return Ok({{"objects", objects}});
}

json TakeLog(const json&, AutomationContext& ctx) {
    json lines = json::array();
    for (const LogLine& l : ctx.engine.log().TakeNew())
        lines.push_back({{"level", Log::LevelName(l.level)}, {"frame", l.frame}, {"text", l.text}});
    return Ok({{"lines", lines}});
}

json SavedKeys(const json&, AutomationContext&) {
    json keys = json::object();
    for (const PrefEntry& e : Prefs::All()) {
        // Each entry holds one of several value types, and visit writes whichever it is as plain
        // JSON. The type name goes beside it because a reader may not tell an int 20 from a float
        // 20.
        json value = std::visit([](const auto& v) { return json(v); }, e.value);
        keys[e.key] = {{"type", PrefTypeName(e.type())}, {"value", value}};
    }
    return Ok({{"keys", keys}});
}

json ListCommands(const json&, AutomationContext&) { return Ok({{"commands", AutomationCommands::Names()}}); }

// {"cmd":"application_pause","paused":true}: the game as the system sends it
// to the background (true) or brings it back (false).
json ApplicationPause(const json& request, AutomationContext& ctx) {
    const json& paused = Require(request, "paused");
    // Numbers are refused, so 0 and 1 do not stand for false and true.
    if (!paused.is_boolean()) throw AutomationError("\"paused\" must be true or false, got " + codec::Shown(paused));
    return Ok({{"called", ctx.engine.SendApplicationPause(paused.get<bool>())}});
}

// The fastest the game clock may be asked to run.
constexpr double kMaxTimeScale = 100;

// Three finite numbers, or a fault naming `key`.
Vector3 RequireVector3(const json& request, const char* key) {
    const json& v = Require(request, key);
    Vector3 out;
    // The flag stops the loop at the first bad element, so a wrong type, a wrong length and a bad
    // number all end in the one error below.
    bool ok = v.is_array() && v.size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i) {
        // The number test must come first, as get<double>() throws on other types. The 1e30 limit
        // stays well inside the float range of about 3.4e38, so the conversion below cannot give
        // infinity.
        ok = v[i].is_number() && std::isfinite(v[i].get<double>()) && std::fabs(v[i].get<double>()) <= 1e30;
        if (ok) out[static_cast<int>(i)] = v[i].get<float>();
    }
    if (!ok) throw AutomationError(std::string("\"") + key + "\" must be [x, y, z] of finite numbers, got " + codec::Shown(v));
    return out;
}

// Uses the same [x, y, z] order that RequireVector3 reads, so an answered vector can be sent back
// in a later request.
json Vec(const Vector3& v) { return json::array({v.x, v.y, v.z}); }

// {"cmd":"transform","path":"/P"}: where an object stands; "position" and
// "rotation" (world, Euler degrees), "localPosition", "localRotation" and
// "scale" (local) move it first.
json TransformCommand(const json& request, AutomationContext& ctx) {
    Transform& t = RequireObject(ctx, RequireString(request, "path")).transform();
    // Every value is checked before any is applied.
    std::vector<std::function<void()>> changes;
    // The capture calls RequireVector3 while the lambda is being built, so a bad value throws
    // here, before the loop below has moved anything.
    if (request.contains("position")) changes.push_back([&t, v = RequireVector3(request, "position")] { t.SetPosition(v); });
    if (request.contains("rotation"))
        changes.push_back([&t, v = RequireVector3(request, "rotation")] { t.SetEulerAngles(v); });
    if (request.contains("localPosition"))
        changes.push_back([&t, v = RequireVector3(request, "localPosition")] { t.SetLocalPosition(v); });
    if (request.contains("localRotation"))
        changes.push_back([&t, v = RequireVector3(request, "localRotation")] { t.SetLocalEulerAngles(v); });
    if (request.contains("scale")) changes.push_back([&t, v = RequireVector3(request, "scale")] { t.SetLocalScale(v); });
    // Changes run in the order of the tests above, whatever the order in the request. If both
    // "position" and "localPosition" are given, the local one is applied later and decides where
    // the object ends up.
    for (auto& change : changes) change();
    // Read after the changes, so a new local position also shows the world position that results
    // from it.
    return Ok({{"position", Vec(t.position())},
               {"rotation", Vec(t.eulerAngles())},
               {"localPosition", Vec(t.localPosition())},
               {"localRotation", Vec(t.localEulerAngles())},
               {"scale", Vec(t.localScale())}});
}

// {"cmd":"time"}: the time scale and the listener volume; "timeScale" (0 to
// 100) and "volume" (0 to 1) set them first.
json TimeCommand(const json& request, AutomationContext& ctx) {
    // Both settings are held here until both have passed. A request with timeScale 2 and volume 5
    // fails on the volume and leaves the clock as it was.
    std::optional<double> scale, volume;
    if (request.contains("timeScale")) {
        scale = RequireNumber(request, "timeScale");
        if (!(*scale >= 0 && *scale <= kMaxTimeScale))
            throw AutomationError("timeScale must be from 0 to " + std::to_string(int(kMaxTimeScale)) + ", got " +
                                  codec::Shown(request["timeScale"]));
    }
    if (request.contains("volume")) {
        volume = RequireNumber(request, "volume");
        if (!(*volume >= 0 && *volume <= 1))
            throw AutomationError("volume must be from 0 to 1, got " + codec::Shown(request["volume"]));
    }
    if (scale) ctx.engine.time().timeScale = static_cast<float>(*scale);
    if (volume) AudioListener::SetVolume(static_cast<float>(*volume));
    return Ok({{"timeScale", ctx.engine.time().timeScale}, {"volume", AudioListener::volume()}, {"time", ctx.engine.time().time}});
}

// {"cmd":"quality"}: the quality level and the names of the levels; "level"
// chooses one of them first (a level outside the list is refused).
json QualityCommand(const json& request, AutomationContext&) {
    const std::vector<std::string> names = QualitySettings::names();
    if (request.contains("level")) {
        const json& level = request["level"];
        // With three names, levels 0 to 2 pass and 3 is refused.
        if (!level.is_number_integer() || level.get<long long>() < 0 ||
            level.get<long long>() >= static_cast<long long>(names.size()))
            throw AutomationError("level must be a quality level from 0 to " + std::to_string(names.size() - 1) +
                                  ", got " + codec::Shown(level));
        QualitySettings::SetQualityLevel(level.get<int>());
    }
    return Ok({{"level", QualitySettings::GetQualityLevel()}, {"names", names}});
}

// Only raises the flag. Run still writes this answer before it tests the flag, so the driver gets
// a reply to "quit".
json Quit(const json&, AutomationContext& ctx) {
    ctx.quit = true;
    return Ok();
}

// The constant exists for the side effect of its initialiser, which fills the table.
// Initialisation order between source files is not fixed, so a command added elsewhere needs a
// name of its own: with a shared name, whichever registers last wins.
const bool kBuiltIns = [] {
    AutomationCommands::Register("load", Load);
    AutomationCommands::Register("advance", Advance);
    AutomationCommands::Register("call", Call);
    AutomationCommands::Register("get", Get);
    AutomationCommands::Register("set", Set);
    AutomationCommands::Register("find", Find);
    AutomationCommands::Register("log", TakeLog);
    AutomationCommands::Register("prefs", SavedKeys);
    AutomationCommands::Register("commands", ListCommands);
    AutomationCommands::Register("application_pause", ApplicationPause);
    AutomationCommands::Register("quit", Quit);
    AutomationCommands::Register("transform", TransformCommand);
    AutomationCommands::Register("time", TimeCommand);
    AutomationCommands::Register("quality", QualityCommand);
    return true;
}();

}  // namespace

AutomationContext::AutomationContext(Engine& e) : engine(e) {}

// Both branches pass frameTime, the value Advance divides the seconds by, so its frame count holds
// with either.
void AutomationContext::Step() {
    if (stepFrame) stepFrame(frameTime);
    else engine.Step(frameTime);
}

bool AutomationCommands::Register(const std::string& name, AutomationHandler handler) {
    Table()[name] = std::move(handler);
    return true;
}

// Points at the table's own entry. Adding other names does not move it, but registering the same
// name again replaces the handler behind the pointer.
const AutomationHandler* AutomationCommands::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> AutomationCommands::Names() {
    std::vector<std::string> out;
    for (auto& [name, handler] : Table()) out.push_back(name);
    return out;
}

// Fields are copied over the initial answer, so an "ok" key among them would replace the true.
json Ok(json fields) {
    json answer = {{"ok", true}};
    for (auto& [k, v] : fields.items()) answer[k] = v;
    return answer;
}

// The reference points into the request and lasts only as long as it does. A key that is present
// with a null value counts as found.
const json& Require(const json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end()) throw AutomationError(std::string("missing \"") + key + "\"");
    return *it;
}

std::string RequireString(const json& request, const char* key) {
    const json& v = Require(request, key);
    if (!v.is_string()) throw AutomationError(std::string("\"") + key + "\" must be a string, got " + codec::Shown(v));
    return v.get<std::string>();
}

// Accepts whole numbers and fractions alike, but not numbers written as strings.
double RequireNumber(const json& request, const char* key) {
    const json& v = Require(request, key);
    if (!v.is_number()) throw AutomationError(std::string("\"") + key + "\" must be a number, got " + codec::Shown(v));
    return v.get<double>();
}

// For commands that cannot go on without the object; the error carries the path as it was sent.
GameObject& RequireObject(AutomationContext& ctx, const std::string& path) {
    GameObject* go = ctx.engine.FindByPath(path);
    if (!go) throw AutomationError("no object at " + path);
    return *go;
}

Behaviour& RequireComponent(GameObject& object, const std::string& type) {
    Behaviour* b = object.GetComponent(type);
    if (!b) throw AutomationError("object " + object.Path() + " has no component " + type);
    return *b;
}

json Automation::Handle(const std::string& line) {
    json request;
    // Declared outside the try so that an error answer can carry it too. A line that does not
    // parse is answered without one.
    json id;
    JsonTextError error;
    if (!ParseJsonText(line, request, error)) return {{"ok", false}, {"error", "bad JSON: " + error.message}};
    json answer;
    try {
        if (!request.is_object()) throw AutomationError("a request is a JSON object, got " + codec::Shown(request));
        // Taken before "cmd" is read, so a missing or unknown command is still answered with the
        // caller's id.
        if (request.contains("id")) id = request["id"];
        const std::string cmd = RequireString(request, "cmd");
        const AutomationHandler* handler = AutomationCommands::Find(cmd);
        if (!handler) throw AutomationError("unknown command " + cmd);
        // Runs once the command is known to exist. If it throws, the handler is skipped and the
        // message becomes the error answer.
        if (ctx_.beforeCommand) ctx_.beforeCommand(cmd);
        answer = (*handler)(request, ctx_);
        // A handler may return a bare value: 5 is sent as {"ok":true,"result":5}.
        if (!answer.is_object() || !answer.contains("ok")) answer = Ok({{"result", answer}});
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    if (!id.is_null()) answer["id"] = id;
    return answer;
}

int Automation::Run(std::istream& in, std::ostream& out) {
    int answered = 0;
    std::string line;
    // The flag is tested before getline, so after a quit the session ends without waiting for
    // another line.
    while (!ctx_.quit && std::getline(in, line)) {
        // Including \r makes an empty line with Windows line endings count as blank. Blank lines
        // get no answer and are not counted.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines
        // An indent of -1 keeps the answer on one line, as the protocol needs. The replace handler
        // substitutes invalid UTF-8, where the default would throw outside Handle's try and end
        // the session. The flush matters because a driver may wait for this answer before sending
        // more.
        out << Handle(line).dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
        ++answered;
    }
    return answered;
}

}  // namespace app
