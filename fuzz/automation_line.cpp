// Fuzz target: automation sessions. The input is a few request lines, each
// answered in order by a fresh session on a small menu scene of the game.
// Every line must get exactly one JSON answer, {"ok":true,...} or
// {"ok":false,"error":...}, and no line may crash the session. Frames are
// bounded per input (the game quits when they run out) so that a long
// "advance" costs no more than a short one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzFiles.h"
#include "app/Automation.h"
#include "platform/core/Assets.h"
#include "platform/scene/SceneManager.h"
#include "support/GlobalState.h"
#include "support/QuietEngine.h"

namespace {

constexpr int kMaxLines = 16;
constexpr int kMaxFrames = 120;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseGameData();
    testsupport::ScopedGlobalState state;
    testsupport::QuietEngine engine;
    app::AutomationContext ctx(engine);
    int frames = 0;
    ctx.stepFrame = [&](float dt) {
        if (++frames >= kMaxFrames) engine.RequestQuit();
        engine.Step(dt);
    };
    app::Automation automation(ctx);
    std::string_view text = fuzz::AsText(data, size);
    for (int n = 0; n < kMaxLines && !text.empty() && !ctx.quit; ++n) {
        const std::size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const nlohmann::json answer = automation.Handle(line);
        if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) __builtin_trap();
        if (!answer["ok"].get<bool>() && !(answer.contains("error") && answer["error"].is_string())) __builtin_trap();
        // Written as the session writes it (bytes that are not UTF-8 replaced).
        (void)answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return 0;
}
