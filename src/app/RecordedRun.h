#pragma once
// The hooks of a recorded run (`--record FILE`) and of its replay
// (`--replay FILE`), set up once the start scene has loaded:
//   - the outside input of every frame is tapped from the input layer and
//     written with its frame; a replay drops outside input and plays the
//     recorded events in their frames instead;
//   - the game's calendar (the daily rewards' clock) runs from the recorded
//     start second at the run's own pace, never on the wall clock;
//   - after every frame that completes a whole second of the run's clock
//     (frames x frame time), the state hash is written, or compared with the
//     recording's hash of that second.
// A replay reports each hash that differs by its number, second, frame and
// the names of the differing sub-hashes.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Recording.h"

namespace platform {
class Engine;
}

namespace app {

class RecordedRun {
public:
    // A recording into `file`; null with `error` when it cannot be written.
    static std::unique_ptr<RecordedRun> Record(platform::Engine& engine, const std::filesystem::path& file,
                                               RecordingHeader header, std::string& error);
    // The replay of `recording`.
    static std::unique_ptr<RecordedRun> Replay(platform::Engine& engine, Recording recording);
    ~RecordedRun();
    RecordedRun(const RecordedRun&) = delete;
    RecordedRun& operator=(const RecordedRun&) = delete;

    // After every frame of the run.
    void AfterFrame();
    // Ends the run: writes the end line, or reports how the replay compared.
    // Returns the exit code (0 when the recording was written or every hash matched).
    int Finish(std::ostream& out, std::ostream& err);

    bool replaying() const { return replaying_; }

private:
    RecordedRun(platform::Engine& engine, bool replaying, float frameTime, std::int64_t clock);
    void Compare(const StateHash& now);
    // The header waits for the end of the first frame, when the window has given the screen its size.
    void WriteHeaderOnce();

    platform::Engine& engine_;
    bool replaying_;
    float frameTime_;
    int nextSecond_ = 1;

    // Recording.
    RecordingWriter writer_;
    RecordingHeader header_;
    bool headerWritten_ = false;
    std::vector<platform::InputEvent> pending_;  // this frame's outside input

    // Replay.
    Recording recording_;
    std::size_t compared_ = 0;           // recorded hashes reached so far
    std::vector<std::string> differences_;  // one line per differing hash
};

}  // namespace app
