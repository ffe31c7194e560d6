/*
 * Turns the argument list into an Options value, or into an exit code with the text to print.
 * CLI11 first matches names and subcommands and stores the values; a second pass converts the
 * numeric ones, checks ranges and refuses combinations that cannot run together. Both passes
 * report through ParseResult, so nothing is printed here and a set exitCode tells the caller to
 * stop. The order inside the second pass matters, because its later checks read the values and the
 * command settled by the earlier ones. Two helpers at the end locate the executable's folder and,
 * from it, the data folder.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/Autoplay.h"
#include "platform/core/Time.h"

namespace app {

namespace {

// A value that failed its check: the message names the option.
struct BadValue {
    std::string message;
};

// Leaves the second try block of ParseCommandLine at the first bad value, so one run reports one
// fault. The handler there turns the message into exit code 2.
[[noreturn]] void Bad(const std::string& option, const std::string& expected, const std::string& got) {
    throw BadValue{option + ": expected " + expected + ", got '" + got + "'"};
}

// Accepts text when from_chars reads it to its last character: "12" gives 12, while "12x", "1.5",
// " 12" and "+12" fail. A number too large for T fails through ec, and an unsigned T refuses a
// minus sign, which is how --seed rejects "-1". After a failure out may hold a part, such as the
// 12 of "12x", so callers must not use it.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Reads decimals and exponents, so "1e3" gives 1000. The used count rejects trailing text such as
// "5s". isfinite rejects "inf" and "nan", which stod takes as numbers; a NaN would slip past the
// callers' range checks, since its comparisons with < and > are false.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (const std::exception&) {
        // stod throws both for text that starts with no number and for a value beyond the range of
        // double, such as "1e999"; either becomes a plain refusal.
        return false;
    }
    return used == text.size() && std::isfinite(out);
}

// The longest frame time a headless run may ask for: the engine clamps every
// frame to its maximum step, so a longer one would silently run slower.
const double kMaxFixedDt = platform::TimeState{}.maximumDeltaTime;

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;

    CLI::App cli{"Mechapolis: a transforming robot fights for the city.", "mechapolis"};
    cli.fallthrough();  // run options may follow a subcommand: `prefs list --profile DIR`

    // These options are kept as text so that the checks below can quote what was typed beside the
    // accepted range. Those checks take an empty string as "not given".
    std::string framesText, secondsText, fixedDtText, seedText, typeText;
    bool checkData = false, version = false, listComponents = false;
    cli.add_flag("--headless", o.headless, "Run the same loop without a window or sound device");
    auto* frames = cli.add_option("--frames", framesText, "Stop after N frames")->type_name("N");
    auto* seconds = cli.add_option("--seconds", secondsText, "Stop after S seconds of game time")->type_name("S");
    // Given together, the two make CLI11 throw a ParseError, so the code below can rely on at most
    // one of frames and seconds being set.
    frames->excludes(seconds);
    cli.add_option("--fixed-dt", fixedDtText, "Frame time of a headless or automated run (default 1/60)")
        ->type_name("S");
    cli.add_option("--seed", seedText, "Seed of the random generator (default 1)")->type_name("N");
    cli.add_option("--profile", o.profile, "Profile folder holding the saved progress")->type_name("DIR");
    cli.add_option("--data", o.data, "Data folder (default: data beside the executable)")->type_name("DIR");
    cli.add_option("--scene", o.scene, "Start scene by name (default: build index 0)")->type_name("NAME");
    cli.add_flag("--check-data", checkData, "Validate every scene and template, then exit");
    cli.add_flag("--version", version, "Print the version and exit");
    cli.add_flag("--list-components", listComponents, "Print every component type as JSON and exit");
    cli.add_option("--automate", o.automate, "Read JSON-lines commands from FILE, or stdin with -")
        ->type_name("FILE|-");
    cli.add_option("--screenshot", o.screenshot,
                   "Save a PNG of the last frame of a --frames or --seconds run (offscreen when there is no display)")
        ->type_name("FILE");
    auto* record = cli.add_option("--record", o.record,
                                  "Record the run's input, seed and frame time, and its state hash every second, into FILE")
                       ->type_name("FILE");
    auto* replay = cli.add_option("--replay", o.replay,
                                  "Play a recorded run again and compare its state hashes (exit 1 when one differs)")
                       ->type_name("FILE");
    record->excludes(replay);
    std::string windowText;
    cli.add_option("--window", windowText, "Window size in screen points (default from settings, 1280x720)")
        ->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_option("--autoplay", o.autoplay,
                   "The bot plays from the first scene to GOAL: classic:N, task:N, free[:S], buy:N, daily or video")
        ->type_name("GOAL");
    cli.add_option("--autoplay-shots", o.autoplayShots, "With --autoplay: save the screen before each press into DIR")
        ->type_name("DIR");
    std::string clockText;
    cli.add_option("--clock-offset", clockText, "Seconds added to the wall clock the daily rewards read")
        ->type_name("S");

    auto* prefs = cli.add_subcommand("prefs", "Inspect or change the saved progress of the profile");
    // Exactly one subcommand must follow, so a bare `prefs` is a usage error. It also lets get and
    // set share o.prefsKey, since at most one of them is parsed.
    prefs->require_subcommand(1);
    auto* list = prefs->add_subcommand("list", "Print every saved key with its type and value");
    auto* get = prefs->add_subcommand("get", "Print the value of KEY");
    get->add_option("KEY", o.prefsKey, "The key")->required();
    auto* set = prefs->add_subcommand("set", "Save VALUE under KEY");
    set->add_option("KEY", o.prefsKey, "The key")->required();
    set->add_option("VALUE", o.prefsValue, "The value")->required();
    set->add_option("--type", typeText, "int, float or string (default: as the value reads)")
        ->type_name("int|float|string");
    auto* reset = prefs->add_subcommand("reset", "Delete every saved key of the profile");

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CLI11 reports a help request as an exception derived from ParseError, so this handler
        // has to stand before the ParseError one; after it, --help would end with exit code 2.
        result.out = cli.help();
        result.exitCode = kExitOk;
        return result;
    } catch (const CLI::CallForAllHelp&) {
        result.out = cli.help("", CLI::AppFormatMode::All);
        result.exitCode = kExitOk;
        return result;
    } catch (const CLI::ParseError& e) {
        result.err = std::string(e.what()) + "\nRun with --help for the options.";
        result.exitCode = kExitUsage;
        return result;
    }

    try {
        if (!framesText.empty()) {
            int n = 0;
            // Zero frames is accepted here, while --seconds below must be above zero.
            if (!ParseWhole(framesText, n) || n < 0 || n > kMaxRunFrames)
                Bad("--frames", "a whole number of frames from 0 to " + std::to_string(kMaxRunFrames), framesText);
            o.frames = n;
        }
        if (!secondsText.empty()) {
            double s = 0;
            if (!ParseNumber(secondsText, s) || s <= 0 || s > kMaxRunSeconds)
                Bad("--seconds", "a number of seconds above 0 and at most " + std::to_string(int(kMaxRunSeconds)) + " (a day)",
                    secondsText);
            // Checked once more below, when the frame time is known: 86,400 s at 1/60 s is about
            // 5.2 million frames and passes, but at 0.0001 s it is 864 million and is refused.
            o.seconds = s;
        }
        if (!fixedDtText.empty()) {
            double s = 0;
            // to_string writes six decimals and the cut keeps three in the message, so a limit of
            // 0.25 would read "0.250".
            if (!ParseNumber(fixedDtText, s) || s < kMinFixedDt || s > kMaxFixedDt)
                Bad("--fixed-dt", "a frame time in seconds from 0.0001 to " + std::to_string(kMaxFixedDt).substr(0, 5),
                    fixedDtText);
            o.fixedDt = static_cast<float>(s);
        }
        if (!seedText.empty()) {
            std::uint64_t seed = 0;
            if (!ParseWhole(seedText, seed)) Bad("--seed", "a whole number, 0 or more", seedText);
            o.seed = seed;
        }
        if (!windowText.empty()) {
            const auto x = windowText.find('x');
            int w = 0, h = 0;
            // For "1280x720" the x is at 4, which gives "1280" and "720". The npos test must come
            // first, because npos + 1 wraps to 0 and the height would be read from the whole text.
            // In "64x64x64" the height is "64x64", which ParseWhole refuses.
            if (x == std::string::npos || !ParseWhole(windowText.substr(0, x), w) ||
                !ParseWhole(windowText.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
                Bad("--window", "a size WxH of 64 to 16384 points each, e.g. 1280x720", windowText);
            o.window = std::pair{w, h};
        }
        if (!clockText.empty()) {
            // Ten years either way is room for every test of the daily cycle.
            constexpr std::int64_t kMaxOffset = 10LL * 366 * 24 * 3600;
            std::int64_t s = 0;
            // Either sign is allowed. The limit is 10 x 366 x 86,400 = 316,224,000 seconds,
            // counted in leap years so that ten calendar years fit.
            if (!ParseWhole(clockText, s) || s < -kMaxOffset || s > kMaxOffset)
                Bad("--clock-offset", "a whole number of seconds within ten years (" + std::to_string(kMaxOffset) + ")",
                    clockText);
            o.clockOffset = s;
        }
        if (!o.autoplay.empty()) {
            AutoplayGoal goal;
            std::string why;
            // The goal is parsed here to report a bad one before any scene loads. The parsed value
            // is dropped; Options carries the text, and the run reads it again.
            if (!ParseAutoplayGoal(o.autoplay, goal, why)) throw BadValue{"--autoplay: " + why};
            if (!o.automate.empty()) throw BadValue{"--autoplay: the bot and --automate both drive the game; pick one"};
            if (o.frames) throw BadValue{"--autoplay: the bot ends the run itself; --seconds S sets its time limit"};
        }
        if (!o.autoplayShots.empty() && o.autoplay.empty())
            throw BadValue{"--autoplay-shots: only with --autoplay GOAL"};
        // Without --type the field stays Auto.
        if (!typeText.empty()) {
            if (typeText == "int") o.prefsType = PrefsType::Int;
            else if (typeText == "float") o.prefsType = PrefsType::Float;
            else if (typeText == "string") o.prefsType = PrefsType::String;
            else Bad("--type", "int, float or string", typeText);
        }
        for (auto [option, value] : {std::pair{"--profile", &o.profile}, std::pair{"--data", &o.data},
                                     std::pair{"--scene", &o.scene}, std::pair{"--automate", &o.automate},
                                     std::pair{"--screenshot", &o.screenshot},
                                     std::pair{"--record", &o.record}, std::pair{"--replay", &o.replay},
                                     std::pair{"--autoplay", &o.autoplay}, std::pair{"--autoplay-shots", &o.autoplayShots}}) {
            // An empty string is also the default of these fields, so the value alone cannot tell
            // `--profile ""` from no --profile; the count of uses on the command line can.
            if (cli.count(option) && value->empty()) Bad(option, "a non-empty value", "");
        }

        // Adds the flags up as 0 or 1: `--version prefs list` gives 2 and is refused. The
        // assignments below therefore cannot overwrite one another's command.
        const int exclusive = int(checkData) + int(version) + int(listComponents) + int(prefs->parsed());
        if (exclusive > 1)
            throw BadValue{"--check-data, --version, --list-components and prefs each run alone; pick one"};
        if (checkData) o.command = Command::CheckData;
        if (version) o.command = Command::Version;
        if (listComponents) o.command = Command::ListComponents;
        if (list->parsed()) o.command = Command::PrefsList;
        if (get->parsed()) o.command = Command::PrefsGet;
        if (set->parsed()) o.command = Command::PrefsSet;
        if (reset->parsed()) o.command = Command::PrefsReset;
        // Has to follow the assignments above, because it reads the command they chose.
        if (!typeText.empty() && o.command != Command::PrefsSet) throw BadValue{"--type: only prefs set takes a type"};

        // --seconds runs whole frames: it may not ask for more than the frame limit.
        if (o.seconds && *o.seconds / o.fixedDt > kMaxRunFrames)
            throw BadValue{"--seconds: " + secondsText + " s at a frame time of " + std::to_string(o.fixedDt) +
                           " s is more than " + std::to_string(kMaxRunFrames) + " frames"};
        // The test is whether an option was given, not whether it differs from its default, so
        // `--seed 1` is refused too. --window is not in the list: it may replace the recorded
        // size.
        if (!o.replay.empty()) {
            // The recording says how the run goes and how long.
            for (const char* option : {"--seed", "--fixed-dt", "--frames", "--seconds", "--scene", "--automate"})
                if (cli.count(option))
                    throw BadValue{std::string("--replay: the recording sets the seed, frame time, start scene and length; "
                                               "leave out ") + option};
        }
        if ((!o.record.empty() || !o.replay.empty()) && o.command != Command::Run)
            throw BadValue{"--record and --replay go with a run, not with --check-data, --version, --list-components or prefs"};
        // Whether something other than closing the window bounds the run. The two checks after it
        // depend on this: one for the frame a screenshot shows, one for a headless run's end.
        const bool ends = o.frames || o.seconds || !o.automate.empty() || !o.replay.empty() || !o.autoplay.empty();
        if (!o.screenshot.empty() && o.command == Command::Run) {
            if (o.headless)
                throw BadValue{"--screenshot: a headless run draws nothing; leave out --headless (with no display the "
                               "frame is drawn offscreen)"};
            if (!ends)
                throw BadValue{"--screenshot: give --frames N or --seconds S to say which frame is the last"};
        }
        // A headless run has no window to close: it must know when to stop.
        if (o.command == Command::Run && o.headless && !ends)
            throw BadValue{"--headless: give --frames N, --seconds S or --automate FILE|- (or --replay FILE) to say when the run ends"};
    } catch (const BadValue& bad) {
        // The options may be half filled at this point, so callers must look at exitCode before
        // they use them.
        result.err = bad.message + "\nRun with --help for the options.";
        result.exitCode = kExitUsage;
    }
    return result;
}

// Picks a folder without confirming that it exists when it comes from --data or the checkout; the
// caller has to test the result, as Main does.
std::filesystem::path ResolveDataDir(const Options& options, const std::filesystem::path& executableDir) {
    namespace fs = std::filesystem;
    if (!options.data.empty()) return fs::absolute(options.data);
    std::error_code ec;
    // The error_code form answers false instead of throwing when the folder cannot be examined,
    // and the search moves on to the checkout.
    if (!executableDir.empty() && fs::is_directory(executableDir / "data", ec)) return executableDir / "data";
    return fs::path(MECHA_SOURCE_DIR) / "data";
}

// Reads the link that Linux keeps to the running program. Where it cannot be read the result is
// empty, and ResolveDataDir then skips the folder beside the executable.
std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

}  // namespace app
