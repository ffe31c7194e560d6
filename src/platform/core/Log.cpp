/*
 * Keeps the newest log lines in a bounded queue and tracks them by running counters, so an
 * incremental reader keeps its place when old lines drop off or the queue is cleared.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string text) {
    if (echo_ && level >= echoLevel_) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    lines_.push_back({level, std::move(text), frame_});
    ++written_;
    if (lines_.size() > kMaxLines) lines_.pop_front();
}

std::vector<LogLine> Log::TakeNew() {
    std::vector<LogLine> out;
    const std::uint64_t firstKept = written_ - lines_.size();
    if (read_ < firstKept) read_ = firstKept;
    for (std::uint64_t i = read_; i < written_; ++i) out.push_back(lines_[i - firstKept]);
    read_ = written_;
    return out;
}

bool Log::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

std::size_t Log::Count(const std::string& fragment) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::Clear() {
    lines_.clear();
    read_ = written_;
}

}  // namespace platform
