/*
 * Sends a diagnostic line to the running engine's log, or to stderr without an engine, where Info
 * lines are dropped.
 */
#include "platform/kits/KitLog.h"

#include <cstdio>

#include "platform/core/Engine.h"

namespace platform {

void KitLog(LogLevel level, const std::string& text) {
    if (Engine::HasCurrent()) {
        Engine::Current().log().Write(level, text);
        return;
    }
    if (level != LogLevel::Info) std::fprintf(stderr, "[%s] %s\n", Log::LevelName(level), text.c_str());
}

}  // namespace platform
