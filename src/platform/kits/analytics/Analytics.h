#pragma once
// The analytics SDK: the game reports its progression (a level started, won
// or lost, the main menu reached) as events with a status and a name.
//
//     Analytics& analytics = Analytics::Get();
//     analytics.Initialize();                                   // once, at the first scene
//     analytics.NewProgressionEvent(ProgressionStatus::Start, "MainMenu");
//
// Every event is kept in memory for the engine's life (events() reads them)
// and appended as one JSON line to analytics.jsonl in the profile folder:
//
//     {"time":"2025-03-01T09:30:00.250Z","type":"progression","status":"start","name":"MainMenu"}
//
// The file only ever grows; a line is written whole or not at all as far as
// the next line is concerned (a torn last line from a crash is closed first,
// so it cannot swallow the next event). Without a profile folder the SDK
// keeps events in memory only.
//
// Events sent before Initialize are kept, reported once with a warning, and
// written to the file when Initialize runs, their lines marked "early": true;
// a scene that sends its event before the consent scene initialised the SDK
// loses nothing.
//
// Writing never stops the game: a failure is reported once in the log (and
// once more if it starts failing again after a recovery); events that could
// not be written stay queued and go out with the next successful write.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete", "fail".
const char* ProgressionStatusName(ProgressionStatus status);

struct AnalyticsEvent {
    double time = 0;                 // UTC seconds since 1970
    std::string type;                // "progression"
    ProgressionStatus status = ProgressionStatus::Start;
    std::string name;
    bool beforeInitialize = false;   // sent before Initialize ran
};

class Analytics : public EngineSystem {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // Events kept in memory; beyond it the oldest written ones are dropped.
    static constexpr std::size_t kMaxKeptEvents = 10000;

    explicit Analytics(Engine& engine);

    // The running engine's SDK.
    static Analytics& Get();

    // Starts the SDK on the profile folder of the kit settings (memory only
    // when none is set). A second call changes nothing and returns quietly.
    void Initialize();
    // The same on a chosen folder; an empty path means memory only.
    void Initialize(const std::filesystem::path& profileDir);
    bool isInitialized() const { return initialized_; }

    void NewProgressionEvent(ProgressionStatus status, const std::string& name);

    // Every event of this session still kept, oldest first.
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // The file events are appended to; empty when memory only.
    const std::filesystem::path& filePath() const { return file_; }
    // Events kept but not yet in the file (always 0 when memory only).
    std::size_t unwrittenCount() const { return events_.size() - written_; }

    // The clock stamped on events, UTC seconds; the system clock by default.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // One event as its JSON line (without the line break).
    static std::string ToJsonLine(const AnalyticsEvent& event);
    // "2025-03-01T09:30:00.250Z".
    static std::string FormatUtc(double utcSeconds);

private:
    void Record(AnalyticsEvent event);
    void WritePending();
    void ReportWriteFailure(const std::string& why);

    Engine& engine_;
    std::function<double()> clock_;
    std::vector<AnalyticsEvent> events_;
    std::size_t written_ = 0;  // events_[0, written_) are in the file
    std::filesystem::path file_;
    bool initialized_ = false;
    bool warnedEarly_ = false;
    bool failing_ = false;  // the last write attempt failed (already reported)
};

}  // namespace platform
