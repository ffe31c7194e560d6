/*
 * Drives one run in either of two modes. While recording, input events gather in a list during a
 * frame, and the after-frame step writes them out and then adds a state hash for each game second
 * completed. While replaying, the input layer is fed from the loaded recording and the same hashes
 * are compared instead. In both modes the reward clock is pinned to the frame count. The finishing
 * step comes last and turns the outcome into output and an exit code.
 */
#include "app/RecordedRun.h"

#include <cmath>
#include <ostream>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/rewards/RewardClock.h"
#include "platform/render/Screen.h"

namespace app {

using namespace platform;

namespace {

// The whole seconds of the run's clock after `frame` frames.
int SecondsAfter(std::uint64_t frame, float frameTime) {
    // The small addend makes up for a frame time that rounds just below its decimal value: 100
    // frames of 0.01f come to about 0.99999998, which would floor to 0 instead of 1.
    return static_cast<int>(std::floor(static_cast<double>(frame) * frameTime + 1e-6));
}

// Returns a reference into `h`, or to a static string when the name is absent, so `h` has to
// outlive the result.
const std::string& Field(const StateHash& h, const std::string& name) {
    static const std::string none = "(none)";
    for (const auto& [n, v] : h.fields)
        if (n == name) return v;
    return none;
}

// "WHERE differs in F G: F recorded X, replayed Y; ..." or empty when they match.
std::string Difference(const std::string& where, const StateHash& then, const StateHash& now) {
    const std::vector<std::string> fields = DifferingFields(then, now);
    if (fields.empty()) return {};
    std::string line = where + " differs in";
    for (const std::string& f : fields) line += " " + f;
    line += ":";
    for (const std::string& f : fields) line += " " + f + " recorded " + Field(then, f) + ", replayed " + Field(now, f) + ";";
    line.pop_back();
    return line;
}

}  // namespace

// The pinned function refers to the engine but copies the clock and frame time, so the engine has
// to outlive the pin, which the destructor lifts.
RecordedRun::RecordedRun(Engine& engine, bool replaying, float frameTime, std::int64_t clock)
    : engine_(engine), replaying_(replaying), frameTime_(frameTime) {
    // The calendar runs from the recorded start at the run's own pace.
    SystemRewardClock::Pin([&engine, clock, frameTime] {
        return clock + static_cast<std::int64_t>(SecondsAfter(engine.time().frameCount, frameTime));
    });
}

// The input hooks capture a raw pointer to this object, so they have to go before it does.
// Clearing both covers either mode.
RecordedRun::~RecordedRun() {
    SystemRewardClock::Pin(nullptr);
    InputSystem& input = engine_.System<InputSystem>();
    input.Record(nullptr);
    input.Replay(nullptr);
}

std::unique_ptr<RecordedRun> RecordedRun::Record(Engine& engine, const std::filesystem::path& file,
                                                 RecordingHeader header, std::string& error) {
    // Built before the checks below, so that returning null destroys it and unpins the clock
    // again. The frame time and clock are read here, before the header is moved.
    std::unique_ptr<RecordedRun> run(new RecordedRun(engine, false, header.frameTime, header.clock));
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + " is a folder, not a file to record into";
        return nullptr;
    }
    run->header_ = std::move(header);
    // The header waits for the first frame (the window gives the screen its
    // size), but a file that cannot be written is known now.
    if (!run->writer_.Open(file, error)) return nullptr;
    RecordedRun* self = run.get();
    engine.System<InputSystem>().Record([self](const InputEvent& e) { self->pending_.push_back(e); });
    return run;
}

std::unique_ptr<RecordedRun> RecordedRun::Replay(Engine& engine, Recording recording) {
    const RecordingHeader& h = recording.header;
    std::unique_ptr<RecordedRun> run(new RecordedRun(engine, true, h.frameTime, h.clock));
    // `h` refers into `recording`, so it must not be read after this move.
    run->recording_ = std::move(recording);
    RecordedRun* self = run.get();
    engine.System<InputSystem>().Replay([self](std::vector<InputEvent>& out) {
        // The key is the frame count at the moment the input layer asks. It has to equal the count
        // AfterFrame saw when the events were written, or they play in the wrong frame. A frame
        // without input has no entry and leaves `out` as it is.
        auto it = self->recording_.input.find(self->engine_.time().frameCount);
        if (it != self->recording_.input.end()) out = it->second;
    });
    return run;
}

// Finish calls this too, so a run that ends before its first frame still begins its file with a
// header.
void RecordedRun::WriteHeaderOnce() {
    if (headerWritten_) return;
    header_.screenWidth = Screen::width();
    header_.screenHeight = Screen::height();
    writer_.Header(header_);
    headerWritten_ = true;
}

void RecordedRun::AfterFrame() {
    const std::uint64_t frame = engine_.time().frameCount;
    if (!replaying_) {
        WriteHeaderOnce();
        if (!pending_.empty()) writer_.Frame(frame, pending_);
        pending_.clear();
    }
    // One hash for each whole second this frame completed (a frame longer
    // than a second completes several; each gets the same state).
    for (; nextSecond_ <= SecondsAfter(frame, frameTime_); ++nextSecond_) {
        const StateHash now = ComputeStateHash(engine_, nextSecond_);
        if (replaying_) Compare(now);
        else writer_.Hash(now);
    }
}

// `compared_` points at the next recorded hash and stays put when that hash is of another second.
// If the recording holds seconds 1 and 3, second 2 is reported as missing and second 3 still finds
// its hash.
void RecordedRun::Compare(const StateHash& now) {
    const std::vector<StateHash>& recorded = recording_.hashes;
    const std::string where = "hash " + std::to_string(now.second) + " (second " + std::to_string(now.second) +
                              ", frame " + std::to_string(now.frame) + ")";
    if (compared_ >= recorded.size() || recorded[compared_].second != now.second) {
        differences_.push_back(where + ": the recording has no hash of this second");
        return;
    }
    if (std::string line = Difference(where, recorded[compared_++], now); !line.empty())
        differences_.push_back(std::move(line));
}

int RecordedRun::Finish(std::ostream& out, std::ostream& err) {
    const std::uint64_t frames = engine_.time().frameCount;
    if (!replaying_) {
        WriteHeaderOnce();
        std::string error;
        // `nextSecond_ - 1` is the last whole second completed, or 0 in a run shorter than a
        // second.
        if (!writer_.Close(frames, ComputeStateHash(engine_, nextSecond_ - 1), error)) {
            err << "mechapolis: --record: " << error << '\n';
            return 1;
        }
        out << "recorded " << frames << " frames, " << nextSecond_ - 1 << " hashes\n";
        return 0;
    }
    for (std::size_t i = compared_; i < recording_.hashes.size(); ++i)
        differences_.push_back("hash " + std::to_string(recording_.hashes[i].second) + " (second " +
                               std::to_string(recording_.hashes[i].second) + ", frame " +
                               std::to_string(recording_.hashes[i].frame) + "): the replay ended at frame " +
                               std::to_string(frames) + " before it");
    // The final states are compared when both runs have the same length. After different numbers
    // of frames they would be expected to differ, so the lengths are reported instead.
    if (frames != recording_.frames) {
        differences_.push_back("the replay ran " + std::to_string(frames) + " frames, the recording " +
                               std::to_string(recording_.frames));
    } else {
        const std::string line = Difference("the final hash (frame " + std::to_string(frames) + ")", recording_.last,
                                            ComputeStateHash(engine_, nextSecond_ - 1));
        if (!line.empty()) differences_.push_back(line);
    }
    if (differences_.empty()) {
        out << "replay: all " << recording_.hashes.size() << " hashes and the final state match over " << frames << " frames\n";
        return 0;
    }
    for (const std::string& d : differences_) err << "replay: " << d << '\n';
    err << "replay: " << differences_.size() << (differences_.size() == 1 ? " difference" : " differences")
        << " from the recording (the first names where the runs parted)\n";
    return 1;
}

}  // namespace app
