#pragma once
// Where the kits write their diagnostic lines: the running engine's log, or
// stderr when no engine is running (settings may be read before one starts).
#include <string>

#include "platform/core/Log.h"

namespace platform {

void KitLog(LogLevel level, const std::string& text);
inline void KitInfo(const std::string& text) { KitLog(LogLevel::Info, text); }
inline void KitWarning(const std::string& text) { KitLog(LogLevel::Warning, text); }
inline void KitError(const std::string& text) { KitLog(LogLevel::Error, text); }

}  // namespace platform
