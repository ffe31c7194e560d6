#pragma once
// Recorded runs (`--record FILE`, `--replay FILE`): the input that came from
// outside the frames, frame by frame, with what a run needs to be played the
// same way again, and the state hash of every second of game time.
//
// The file is JSON lines, written as the run goes, so a run that is killed
// leaves a file without its end line (which a replay refuses as truncated):
//
//   {"recording":1, "build":"0.1.0", "data":"<16 hex digits>", "seed":1,
//    "frameTime":0.016666668, "scene":"Consent", "screen":[1280,720],
//    "clock":1766620800, "keys":{"coins":{"type":"int","value":20}}}
//   {"frame":12, "input":[{"kind":"key","key":"Space","down":true}, ...]}
//   {"hash":{"second":1, "frame":60, "alive":812, "objects":"<hex>", "positions":"<hex>",
//            "health":"<hex>", "points":"<hex>", "keys":"<hex>"}}
//   {"end":{"frames":600, "hash":{"second":10, "frame":600, ...}}}
//
// The end line carries the state hash after the last frame too, so that a
// run shorter than a second is compared as well. "data" is a hash of every file of the data folder; "clock" the wall-clock
// second (UTC) the run started at, on which the game's calendar runs for the
// whole run; "keys" the saved keys the run started with (a replay starts from
// them, in memory, and never touches a profile's saved progress).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/StateHash.h"
#include "platform/input/InputSystem.h"
#include "platform/store/PrefsStore.h"

namespace app {

inline constexpr int kRecordingFormat = 1;

struct RecordingHeader {
    std::string build;
    std::string data;  // DataVersion of the data folder
    std::uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::string scene;
    int screenWidth = 1280, screenHeight = 720;
    std::int64_t clock = 0;
    std::vector<platform::PrefEntry> keys;
};

struct Recording {
    RecordingHeader header;
    std::map<std::uint64_t, std::vector<platform::InputEvent>> input;  // by frame
    std::vector<StateHash> hashes;
    std::uint64_t frames = 0;  // from the end line
    StateHash last;            // the state after the last frame, from the end line
};

// A hash of every file of the data folder (names and contents), as 16 hex digits.
std::string DataVersion(const std::filesystem::path& dataDir);

// Writes a recording line by line, flushed as it goes.
class RecordingWriter {
public:
    // False (with the reason) when the file cannot be written.
    bool Open(const std::filesystem::path& file, std::string& error);
    void Header(const RecordingHeader& header);  // the first line
    void Frame(std::uint64_t frame, const std::vector<platform::InputEvent>& events);
    void Hash(const StateHash& hash);
    // Writes the end line with the state after the last frame; false when any write failed.
    bool Close(std::uint64_t frames, const StateHash& last, std::string& error);

private:
    void Line(const std::string& text);
    std::filesystem::path file_;
    std::ofstream out_;
};

// Reads a recording. False with `error` = "FILE: line N: what is wrong"
// when the file is missing, broken or cut short.
bool ReadRecording(const std::filesystem::path& file, Recording& out, std::string& error);

}  // namespace app
