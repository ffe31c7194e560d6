// The automation command {"cmd":"screenshot","file":"shot.png"}: saves the
// frame last drawn as a PNG.
#include "app/Automation.h"

namespace app {

namespace {

json Screenshot(const json& request, AutomationContext& ctx) {
    const std::string file = RequireString(request, "file");
    if (!ctx.screenshot)
        throw AutomationError("screenshot: this session draws nothing (headless); run without --headless, with "
                              "SDL_VIDEODRIVER=offscreen when there is no display");
    if (const std::string fault = ctx.screenshot(file); !fault.empty()) throw AutomationError("screenshot: " + fault);
    return Ok({{"file", file}});
}

[[maybe_unused]] const bool registered = AutomationCommands::Register("screenshot", Screenshot);

}  // namespace

}  // namespace app
