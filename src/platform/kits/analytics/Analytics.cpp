/*
 * Keeps progression events in a list in memory and appends them, one JSON object per line, to a
 * file in the profile folder. Each new event is stamped, recorded and, once a file is set, written
 * at once; initialising picks the file and flushes what was recorded earlier. The pieces share
 * written_, the number of events at the front of the list that need no more writing. A failed
 * write leaves the rest pending, and the next recorded event tries them again.
 */
#include "platform/kits/analytics/Analytics.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/kits/Settings.h"

namespace platform {

namespace {

double SystemUtcSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// True when the file exists, is not empty and does not end with a line break:
// the last write was torn (the process died or the disk filled mid-line).
bool EndsInsideALine(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // A missing file sets ec and counts as not torn, so a first write starts without a blank line.
    if (ec || size == 0) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in.seekg(static_cast<std::streamoff>(size) - 1)) return false;
    char last = 0;
    return in.get(last) && last != '\n';
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enumerators.
    return "start";
}

Analytics::Analytics(Engine& engine) : engine_(engine), clock_(SystemUtcSeconds) {}

Analytics& Analytics::Get() { return Engine::Current().System<Analytics>(); }

void Analytics::Initialize() { Initialize(Settings::profileDir()); }

void Analytics::Initialize(const std::filesystem::path& profileDir) {
    // The first call decides for good: after one with an empty folder, a later call with a real
    // folder is ignored.
    if (initialized_) return;
    initialized_ = true;
    if (profileDir.empty()) {
        engine_.log().Info("analytics: no profile folder set; events are kept in memory only");
        // With no file to wait for, the events count as done, so trimming them later does not warn
        // of lost ones.
        written_ = events_.size();
        return;
    }
    file_ = profileDir / kFileName;
    WritePending();
}

void Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& name) {
    AnalyticsEvent e;
    e.time = clock_ ? clock_() : SystemUtcSeconds();
    e.type = "progression";
    e.status = status;
    e.name = name;
    e.beforeInitialize = !initialized_;
    Record(std::move(e));
}

void Analytics::Record(AnalyticsEvent event) {
    if (event.beforeInitialize && !warnedEarly_) {
        warnedEarly_ = true;
        engine_.log().Warning("analytics: event '" + event.name +
                              "' sent before Initialize; kept, and written once the SDK is initialised");
    }
    events_.push_back(std::move(event));
    if (initialized_ && file_.empty()) written_ = events_.size();
    if (events_.size() > kMaxKeptEvents) {
        std::size_t drop = events_.size() - kMaxKeptEvents;
        // Some events about to go were never written. Raising written_ to drop keeps the
        // subtraction below from wrapping: with drop 1 and written_ 0, it becomes 1, then 0 again
        // after the erase.
        if (drop > written_) {
            engine_.log().Warning("analytics: more than " + std::to_string(kMaxKeptEvents) +
                                  " events could not be written; the oldest are dropped");
            written_ = drop;
        }
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(drop));
        written_ -= drop;
    }
    if (initialized_ && !file_.empty()) WritePending();
}

void Analytics::WritePending() {
    if (written_ >= events_.size()) return;
    bool torn = EndsInsideALine(file_);
    std::FILE* f = std::fopen(file_.c_str(), "ab");
    if (!f) {
        ReportWriteFailure(std::strerror(errno));
        return;
    }
    // Ends a torn line first, so the next event does not get glued to the fragment.
    bool ok = !torn || (std::fputc('\n', f) != EOF && std::fflush(f) == 0);
    while (ok && written_ < events_.size()) {
        std::string line = ToJsonLine(events_[written_]) + '\n';
        // Flushing line by line lets written_ advance only past lines handed over in full; a line
        // cut short stays pending and is written again whole.
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fflush(f) == 0;
        if (ok) ++written_;
    }
    // Copied before fclose, which may change errno.
    std::string why = ok ? "" : std::strerror(errno);
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ReportWriteFailure(why);
        return;
    }
    if (failing_) engine_.log().Info("analytics: writing " + file_.string() + " again");
    failing_ = false;
}

void Analytics::ReportWriteFailure(const std::string& why) {
    // Logs once per run of failures; a successful write clears the flag.
    if (failing_) return;
    failing_ = true;
    engine_.log().Error("analytics: cannot write " + file_.string() + ": " + why +
                        "; events stay in memory and are written when it works again");
}

std::string Analytics::FormatUtc(double utcSeconds) {
    double whole = std::floor(utcSeconds);
    auto millis = static_cast<int>(std::lround((utcSeconds - whole) * 1000.0));
    // Rounding can reach a full second: 12.9996 gives whole 12 and 1000 ms, carried to 13.000.
    if (millis == 1000) {
        whole += 1;
        millis = 0;
    }
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json j;
    j["time"] = FormatUtc(event.time);
    j["type"] = event.type;
    j["status"] = ProgressionStatusName(event.status);
    j["name"] = event.name;
    // The key is left out for events sent after initialisation.
    if (event.beforeInitialize) j["early"] = true;
    // Names come from game code; a byte that is not UTF-8 becomes U+FFFD
    // rather than failing the whole line.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
