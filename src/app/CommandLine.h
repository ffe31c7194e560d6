#pragma once
// The mechapolis command line, parsed into Options without running anything,
// so that every option and every bad value can be tested on its own.
//
//   mechapolis [options]                      play (window) or run headless
//   mechapolis prefs list|get KEY|set KEY VALUE [--type int|float|string]|reset
//
// A bad option value or an unknown option is answered with a message naming
// the option and exit code 2.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Exit codes of the executable.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a run or a check that failed
inline constexpr int kExitUsage = 2;    // a bad command line

// How long one run, or one automation `advance`, may go: a day of game time,
// or ten million frames (nearly two days at 60 frames a second).
inline constexpr double kMaxRunSeconds = 24 * 60 * 60;
inline constexpr int kMaxRunFrames = 10'000'000;
// The shortest frame time a run may ask for (10,000 frames a second).
inline constexpr double kMinFixedDt = 1e-4;

enum class Command { Run, CheckData, Version, ListComponents, PrefsList, PrefsGet, PrefsSet, PrefsReset };
enum class PrefsType { Auto, Int, Float, String };

struct Options {
    Command command = Command::Run;
    bool headless = false;
    std::optional<int> frames;        // stop after this many frames
    std::optional<double> seconds;    // stop after this much game time
    float fixedDt = 1.0f / 60.0f;     // frame time of a headless or automated run
    std::uint64_t seed = 1;
    std::string profile;              // empty: the default profile folder
    std::string data;                 // empty: the default data folder
    std::string scene;                // empty: build index 0
    std::string automate;             // a file of JSON lines, or "-" for stdin
    std::string screenshot;           // a PNG of the last frame (needs --frames or --seconds)
    std::string record;               // write the run's input and state hashes to this file
    std::string replay;               // play a recorded run again and compare its hashes
    std::optional<std::pair<int, int>> window;  // --window WxH: the window's size in screen points
    bool fullscreen = false;
    std::string autoplay;             // --autoplay GOAL: the bot plays to the goal (app/Autoplay.h)
    std::string autoplayShots;        // --autoplay-shots DIR: a PNG of the screen before each of the bot's presses
    std::int64_t clockOffset = 0;     // --clock-offset S: seconds added to the wall clock the daily rewards read

    // prefs subcommands
    std::string prefsKey;
    std::string prefsValue;
    PrefsType prefsType = PrefsType::Auto;
};

struct ParseResult {
    Options options;
    // Set when the program should end at once (help, a bad command line):
    // the code to exit with, and what to print.
    std::optional<int> exitCode;
    std::string out;  // for stdout (help text)
    std::string err;  // for stderr (the fault)
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
ParseResult ParseCommandLine(const std::vector<std::string>& args);  // args without the program name

// The data folder a run uses: --data if given, else `data` beside the
// executable when it exists, else the checkout's data folder.
std::filesystem::path ResolveDataDir(const Options& options, const std::filesystem::path& executableDir);
// The folder holding the running executable (empty when it cannot be told).
std::filesystem::path ExecutableDir();

}  // namespace app
