#pragma once
// The automation interface: a test driver (or a person at a terminal) sends
// one JSON object per line and gets one JSON line back for each, in order.
// Every answer is {"ok": true, ...} or {"ok": false, "error": "..."}; a bad
// line never stops the session. A request may carry "id", echoed in the answer.
//
//   {"cmd":"load", "scene":"MainMenu"}            by name (build list)
//   {"cmd":"load", "index":0}                     by build index
//   {"cmd":"load", "file":"tests/data/x.json"}    from a scene file
//       -> {"ok":true, "scene":"MainMenu"}
//   {"cmd":"advance", "frames":10}                run frames at the fixed frame time
//   {"cmd":"advance", "seconds":2.5}              run frames until that much time passed
//       -> {"ok":true, "frames":150, "frame":151, "time":2.5, "quit":false}
//   {"cmd":"call", "path":"/Canvas/Menu", "component":"MainMenu", "op":"Play", "arg":3}
//       arg: a number, true/false, a string, an object path ("/A/B" or {"ref":"/A/B"}),
//       or absent; converted to the operation's argument type
//   {"cmd":"call", "path":"/HUD", "component":"UIManager", "op":"AddToReward", "args":[200, 3]}
//       two arguments, for an operation that has a two-argument form
//       -> {"ok":true}
//   {"cmd":"get", "path":"/Player", "component":"Health", "field":"hp"}
//       -> {"ok":true, "value":100}
//   {"cmd":"set", "path":"/Player", "component":"Health", "field":"hp", "value":50}
//       the value is written as a scene file writes it ({"ref":"/A"} for references)
//       -> {"ok":true, "value":50}
//   {"cmd":"find", "path":"/Level/Door"} | {"cmd":"find", "name":"Door"} | {"cmd":"find", "tag":"Enemy"}
//       inactive objects included
//       -> {"ok":true, "objects":[{"path":"/Level/Door", "active":false, "activeSelf":true}]}
//   {"cmd":"prefs"}                               every saved key
//       -> {"ok":true, "keys":{"coins":{"type":"int","value":20}, ...}}
//   {"cmd":"log"}                                 log lines written since the last "log"
//       -> {"ok":true, "lines":[{"level":"warning", "frame":3, "text":"..."}]}
//   {"cmd":"commands"}                            the names of every command
//   {"cmd":"application_pause","paused":true}     the game goes to the background
//       -> {"ok":true, "called":2}                (false: it comes back; the
//                                                 components that heard it)
//   {"cmd":"quit"}                                answer, then end the session
//
// The command set is open: another file adds commands with
//
//     static const bool registered = app::AutomationCommands::Register("click",
//         [](const json& request, app::AutomationContext& ctx) { ...; return app::Ok(); });
//
// A handler returns the answer (Ok() plus its own keys) or throws
// AutomationError (or any std::exception) for an error answer.
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
class GameObject;
class Behaviour;
}  // namespace platform

namespace app {

using json = nlohmann::json;

class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a command handler works on.
struct AutomationContext {
    explicit AutomationContext(platform::Engine& engine);

    platform::Engine& engine;
    float frameTime = 1.0f / 60.0f;
    // Runs one frame; the executable also presents the window here.
    std::function<void(float frameTime)> stepFrame;
    // Saves the last drawn frame as a PNG; returns an empty string or the
    // fault. Unset in headless sessions, which draw nothing.
    std::function<std::string(const std::string& file)> screenshot;
    // Set by "quit" (or when the game asks to quit): the session ends.
    bool quit = false;
    // Runs before each command by name; may refuse it by throwing
    // AutomationError (a recorded run refuses what it could not replay).
    std::function<void(const std::string& command)> beforeCommand;

    void Step();  // one frame through stepFrame, or engine.Step when unset
};

using AutomationHandler = std::function<json(const json& request, AutomationContext& ctx)>;

class AutomationCommands {
public:
    // Adds (or replaces) a command. Returns true so it can initialise a static.
    static bool Register(const std::string& name, AutomationHandler handler);
    static const AutomationHandler* Find(const std::string& name);
    static std::vector<std::string> Names();  // sorted
};

// Helpers for command handlers; each throws AutomationError naming what is missing.
json Ok(json fields = json::object());
const json& Require(const json& request, const char* key);
std::string RequireString(const json& request, const char* key);
double RequireNumber(const json& request, const char* key);
platform::GameObject& RequireObject(AutomationContext& ctx, const std::string& path);
platform::Behaviour& RequireComponent(platform::GameObject& object, const std::string& type);

// One session: answers each line of `in` on `out` until "quit" or the end of
// the input.
class Automation {
public:
    explicit Automation(AutomationContext& ctx) : ctx_(ctx) {}

    // The answer to one request line (never throws).
    json Handle(const std::string& line);
    // Runs the session; returns the number of requests answered.
    int Run(std::istream& in, std::ostream& out);

private:
    AutomationContext& ctx_;
};

}  // namespace app
