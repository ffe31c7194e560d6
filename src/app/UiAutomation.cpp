// Automation commands that play the UI and the input devices as a player
// would: every press goes through the input layer and the UI event system,
// so a locked button or a dialog on top behaves as it does under a finger.
//
//   {"cmd":"click", "path":"/Canvas/Menu/Play"}
//       press at the centre of the element's rect, one frame, release, one frame
//       -> {"ok":true, "x":640, "y":360, "hit":"/Canvas/Menu/Play"}   (hit: top element there, or null)
//   {"cmd":"press", "x":100, "y":200}  {"cmd":"move", ...}  {"cmd":"release", ...}
//       the mouse at a screen point (pixels, origin bottom-left), one frame each;
//       with "finger": N a touch of that finger instead -> {"ok":true, "hit":...}
//   {"cmd":"text", "path":"/Canvas/Hud/Score"}          -> {"ok":true, "text":"120"}
//   {"cmd":"key", "key":"Escape", "frames":1}          held for the frames, then released
//   {"cmd":"button", "name":"FireBullets", "frames":30} the same for a virtual button
//   {"cmd":"axis", "name":"Horizontal", "value":-1, "frames":60}
//       -> {"ok":true, "frames":N}   (frames run, the release frame included)
#include "app/Automation.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace app {
namespace {

constexpr int kMaxFrames = 1000000;

int Frames(const json& request) {
    if (!request.contains("frames")) return 1;
    const json& f = request["frames"];
    if (!f.is_number_integer() || f.get<long long>() < 1 || f.get<long long>() > kMaxFrames)
        throw AutomationError("\"frames\" must be a whole number from 1 to " + std::to_string(kMaxFrames));
    return f.get<int>();
}

void Run(AutomationContext& ctx, int frames) {
    for (int i = 0; i < frames && !ctx.quit; ++i) ctx.Step();
}

json HitAt(AutomationContext& ctx, Vector2 point) {
    GameObject* hit = ctx.engine.System<EventSystem>().Raycast(point);
    return hit ? json(hit->Path()) : json(nullptr);
}

Vector2 Point(const json& request) {
    return {static_cast<float>(RequireNumber(request, "x")), static_cast<float>(RequireNumber(request, "y"))};
}

enum class Stroke { Press, Move, Release };

json Pointer(const json& request, AutomationContext& ctx, Stroke stroke) {
    const Vector2 p = Point(request);
    ctx.engine.System<EventSystem>();  // pointers reach the UI even before any canvas woke
    InputSystem& input = ctx.engine.System<InputSystem>();
    if (request.contains("finger")) {
        if (!request["finger"].is_number_integer() || request["finger"].get<int>() < 0)
            throw AutomationError("\"finger\" must be a finger number from 0 up");
        const int finger = request["finger"].get<int>();
        const TouchPhase phase = stroke == Stroke::Press  ? TouchPhase::Began
                                 : stroke == Stroke::Move ? TouchPhase::Moved
                                                          : TouchPhase::Ended;
        input.InjectTouch(finger, phase, p);
    } else if (stroke == Stroke::Press) {
        input.InjectPointerPress(p);
    } else if (stroke == Stroke::Move) {
        input.InjectPointerMove(p);
    } else {
        input.InjectPointerRelease(p);
    }
    const json hit = HitAt(ctx, p);
    Run(ctx, 1);
    return Ok({{"hit", hit}});
}

json Click(const json& request, AutomationContext& ctx) {
    GameObject& go = RequireObject(ctx, RequireString(request, "path"));
    auto* rect = go.GetComponent<RectTransform>();
    if (!rect) throw AutomationError("object " + go.Path() + " is not a UI element (no RectTransform)");
    if (!go.activeInHierarchy()) throw AutomationError("object " + go.Path() + " is not active");
    const Vector2 centre = rect->ScreenRect().center();
    ctx.engine.System<EventSystem>();
    InputSystem& input = ctx.engine.System<InputSystem>();
    const json hit = HitAt(ctx, centre);
    input.InjectPointerPress(centre);
    Run(ctx, 1);
    input.InjectPointerRelease(centre);
    Run(ctx, 1);
    return Ok({{"x", centre.x}, {"y", centre.y}, {"hit", hit}});
}

json ReadText(const json& request, AutomationContext& ctx) {
    GameObject& go = RequireObject(ctx, RequireString(request, "path"));
    auto* text = go.GetComponent<Text>();
    if (!text) throw AutomationError("object " + go.Path() + " has no Text");
    return Ok({{"text", text->text}});
}

json HoldKey(const json& request, AutomationContext& ctx) {
    const std::string name = RequireString(request, "key");
    const KeyCode key = KeyCodeFromName(name);
    if (key == KeyCode::None) throw AutomationError("unknown key \"" + name + "\"");
    const int frames = Frames(request);
    InputSystem& input = ctx.engine.System<InputSystem>();
    input.InjectKey(key, true);
    Run(ctx, frames);
    input.InjectKey(key, false);
    Run(ctx, 1);
    return Ok({{"frames", frames + 1}});
}

json HoldButton(const json& request, AutomationContext& ctx) {
    const std::string name = RequireString(request, "name");
    const int frames = Frames(request);
    InputSystem& input = ctx.engine.System<InputSystem>();
    input.InjectButton(name, true);
    Run(ctx, frames);
    input.InjectButton(name, false);
    Run(ctx, 1);
    return Ok({{"frames", frames + 1}});
}

json HoldAxis(const json& request, AutomationContext& ctx) {
    const std::string name = RequireString(request, "name");
    const double value = RequireNumber(request, "value");
    if (value < -1 || value > 1) throw AutomationError("\"value\" must be within -1..1");
    const int frames = Frames(request);
    ctx.engine.System<InputSystem>().InjectAxis(name, static_cast<float>(value), frames);
    Run(ctx, frames);
    return Ok({{"frames", frames}});
}

const bool kRegistered = [] {
    AutomationCommands::Register("click", Click);
    AutomationCommands::Register("press", [](const json& r, AutomationContext& c) { return Pointer(r, c, Stroke::Press); });
    AutomationCommands::Register("move", [](const json& r, AutomationContext& c) { return Pointer(r, c, Stroke::Move); });
    AutomationCommands::Register("release", [](const json& r, AutomationContext& c) { return Pointer(r, c, Stroke::Release); });
    AutomationCommands::Register("text", ReadText);
    AutomationCommands::Register("key", HoldKey);
    AutomationCommands::Register("button", HoldButton);
    AutomationCommands::Register("axis", HoldAxis);
    return true;
}();

}  // namespace
}  // namespace app
