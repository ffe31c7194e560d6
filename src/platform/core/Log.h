#pragma once
// The engine's log. Every line is kept (up to a bound) so tests and the
// automation interface can read what happened; warnings and errors are also
// echoed to stderr unless the echo is turned down.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::uint64_t frame;
};

class Log {
public:
    static constexpr std::size_t kMaxLines = 20000;

    void Write(LogLevel level, std::string text);
    void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

    // Every kept line, oldest first.
    const std::deque<LogLine>& Lines() const { return lines_; }
    // The lines written since the previous call.
    std::vector<LogLine> TakeNew();
    // True when some kept line contains `fragment`.
    bool Contains(const std::string& fragment) const;
    std::size_t Count(const std::string& fragment) const;
    void Clear();

    // Lines at or above this level go to stderr. Info echoes everything.
    void SetEchoLevel(LogLevel level) { echoLevel_ = level; }
    void SetEchoEnabled(bool on) { echo_ = on; }
    void SetFrame(std::uint64_t frame) { frame_ = frame; }

    static const char* LevelName(LogLevel level);

private:
    std::deque<LogLine> lines_;
    std::uint64_t written_ = 0;  // lines ever written
    std::uint64_t read_ = 0;     // lines handed out by TakeNew
    std::uint64_t frame_ = 0;
    LogLevel echoLevel_ = LogLevel::Warning;
    bool echo_ = true;
};

}  // namespace platform
