// The command line: what each option turns into, and how a bad one is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/CommandLine.h"

using namespace app;

namespace {

// Checks the parser that turns arguments into a ParseResult: either options to run with, or an
// exit code with text for the user. Good command lines are checked field by field in plain tests,
// while bad ones are rows of BadCase that feed a single parameterised test, so a new refusal needs
// only a new row. The last test leaves parsing and follows how the data folder is chosen, on a
// real temporary directory.
struct BadCase {
    std::vector<std::string> args;
    std::string message;  // a fragment the error must hold
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// With it a failing row shows its command line instead of raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const auto& a : c.args) *os << a << ' ';
}

// Holds no state; it ties the parameter type to the test body and the table of values below.
class BadCommandLine : public testing::TestWithParam<BadCase> {};

}  // namespace

TEST(CommandLineTest, RunOptionsReachTheOptions) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, so reading it through a signed type
    // or a double would not give it back.
    ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--seed", "18446744073709551615",
                                      "--profile", "/tmp/p", "--data", "d", "--scene", "GamePlay", "--automate", "-"});
    ASSERT_FALSE(r.exitCode) << r.err;
    const Options& o = r.options;
    EXPECT_EQ(o.command, Command::Run);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // The limit that was not given stays empty, which keeps it distinct from a limit of 0.
    EXPECT_FALSE(o.seconds);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.02f);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.profile, "/tmp/p");
    EXPECT_EQ(o.data, "d");
    EXPECT_EQ(o.scene, "GamePlay");
    EXPECT_EQ(o.automate, "-");

    // No arguments at all are valid too, and give a run with a window, 60 frames a second and seed
    // 1.
    Options defaults = ParseCommandLine(std::vector<std::string>{}).options;
    EXPECT_FALSE(defaults.headless);
    EXPECT_FLOAT_EQ(defaults.fixedDt, 1.0f / 60.0f);
    EXPECT_EQ(defaults.seed, 1u);
    EXPECT_TRUE(defaults.scene.empty());

    EXPECT_EQ(ParseCommandLine({"--headless", "--seconds", "2.5"}).options.seconds, 2.5);
    // 0 is a limit like any other and satisfies --headless; only a missing limit is refused.
    EXPECT_EQ(ParseCommandLine({"--frames", "0", "--headless"}).options.frames, 0);
}

TEST(CommandLineTest, CommandsAndPrefsSubcommands) {
    EXPECT_EQ(ParseCommandLine({"--check-data"}).options.command, Command::CheckData);
    EXPECT_EQ(ParseCommandLine({"--version"}).options.command, Command::Version);
    EXPECT_EQ(ParseCommandLine({"--list-components"}).options.command, Command::ListComponents);
    EXPECT_EQ(ParseCommandLine({"prefs", "list"}).options.command, Command::PrefsList);
    EXPECT_EQ(ParseCommandLine({"prefs", "reset"}).options.command, Command::PrefsReset);

    ParseResult get = ParseCommandLine({"prefs", "get", "CurrentLevel"});
    EXPECT_EQ(get.options.command, Command::PrefsGet);
    EXPECT_EQ(get.options.prefsKey, "CurrentLevel");

    // The profile may come before or after the subcommand; a negative value is a value.
    ParseResult set = ParseCommandLine({"prefs", "set", "totalGolds", "-5", "--type", "float", "--profile", "/p"});
    ASSERT_FALSE(set.exitCode) << set.err;
    EXPECT_EQ(set.options.command, Command::PrefsSet);
    EXPECT_EQ(set.options.prefsKey, "totalGolds");
    // The value stays text and the type is kept beside it, so "-5" is not yet converted to a float
    // here.
    EXPECT_EQ(set.options.prefsValue, "-5");
    EXPECT_EQ(set.options.prefsType, PrefsType::Float);
    EXPECT_EQ(set.options.profile, "/p");
    EXPECT_EQ(ParseCommandLine({"--profile", "/q", "prefs", "list"}).options.profile, "/q");
    EXPECT_EQ(ParseCommandLine({"prefs", "set", "k", "v"}).options.prefsType, PrefsType::Auto);
}

TEST(CommandLineTest, HelpExitsCleanlyWithTheOptions) {
    ParseResult r = ParseCommandLine({"--help"});
    // Help ends the run through the same exitCode as an error does, but with the success code and
    // its text in out, not err.
    EXPECT_EQ(r.exitCode, kExitOk);
    for (const char* option : {"--headless", "--frames", "--fixed-dt", "--check-data", "--automate", "prefs"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_P(BadCommandLine, IsRefusedWithExitCode2NamingTheOption) {
    ParseResult r = ParseCommandLine(GetParam().args);
    // Comparing the optional directly also fails when it is empty, that is, when a bad line was
    // accepted.
    EXPECT_EQ(r.exitCode, kExitUsage);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Some rows give only the option's name, leaving the rest of the wording free; others pin the
// reason. Values just past a stated range matter as much as plain nonsense: 99999999999 is a whole
// number but above the 10000000 frames allowed, and 0.5 is above the 0.333 limit. The later rows
// hold options that are fine alone but clash with one another.
INSTANTIATE_TEST_SUITE_P(
    Values, BadCommandLine,
    testing::Values(BadCase{{"--frames", "-3"}, "--frames: expected a whole number"},
                    BadCase{{"--frames", "abc"}, "--frames: expected a whole number of frames from 0 to 10000000, got 'abc'"},
                    BadCase{{"--frames", "2.5"}, "--frames"},
                    BadCase{{"--frames", "99999999999"}, "--frames"},
                    BadCase{{"--frames"}, "--frames"},
                    BadCase{{"--seconds", "0"}, "--seconds: expected a number of seconds above 0"},
                    BadCase{{"--seconds", "nan"}, "--seconds"},
                    BadCase{{"--fixed-dt", "0"}, "--fixed-dt: expected a frame time"},
                    BadCase{{"--fixed-dt", "-0.1"}, "--fixed-dt"},
                    BadCase{{"--fixed-dt", "0.5"}, "to 0.333"},  // longer than the engine's maximum step
                    BadCase{{"--seed", "-1"}, "--seed"},
                    BadCase{{"--seed", "x"}, "--seed"},
                    BadCase{{"--frames", "1", "--seconds", "1"}, "--frames excludes --seconds"},
                    BadCase{{"--bogus"}, "--bogus"},
                    BadCase{{"--headless"}, "--headless: give --frames N, --seconds S or --automate"},
                    BadCase{{"--profile", ""}, "--profile"},
                    BadCase{{"--check-data", "--version"}, "each run alone"},
                    BadCase{{"prefs"}, "subcommand"},
                    BadCase{{"prefs", "get"}, "KEY"},
                    BadCase{{"prefs", "set", "k", "1", "--type", "double"}, "--type: expected int, float or string"},
                    BadCase{{"prefs", "list", "extra"}, "extra"},
                    BadCase{{"--window", "1280"}, "--window: expected a size WxH"},
                    BadCase{{"--window", "10x10"}, "--window"},
                    BadCase{{"--window", "800x-600"}, "--window"},
                    BadCase{{"--screenshot", "a.png"}, "--screenshot: give --frames N or --seconds S"},
                    BadCase{{"--screenshot", "a.png", "--frames", "1", "--headless"}, "a headless run draws nothing"},
                    BadCase{{"--record", "a.rec", "--replay", "b.rec"}, "--record excludes --replay"},
                    BadCase{{"--replay", "a.rec", "--seed", "3"}, "--replay: the recording sets the seed"},
                    BadCase{{"--replay", "a.rec", "--automate", "-"}, "leave out --automate"},
                    BadCase{{"--record", ""}, "--record"},
                    BadCase{{"--check-data", "--record", "a.rec"}, "--record and --replay go with a run"}));

TEST(CommandLineTest, AReplayNeedsNothingElseToKnowWhenItEnds) {
    // --headless alone is refused for want of a limit, so this passes only because --replay counts
    // as one.
    const ParseResult r = ParseCommandLine({"--headless", "--replay", "run.rec"});
    EXPECT_FALSE(r.exitCode) << r.err;
    EXPECT_EQ(r.options.replay, "run.rec");
}

TEST(CommandLineTest, WindowSizeAndFullscreen) {
    const Options o = ParseCommandLine({"--window", "800x600", "--fullscreen", "--frames", "2", "--screenshot", "s.png"}).options;
    // The size is optional, so it must be present before first, the width, and second, the height,
    // are read.
    ASSERT_TRUE(o.window);
    EXPECT_EQ(o.window->first, 800);
    EXPECT_EQ(o.window->second, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.screenshot, "s.png");
}

TEST(CommandLineTest, DataFolderPrefersTheOptionThenBesideTheExecutable) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path exeDir = fs::temp_directory_path() / ("mecha_exe_" + std::to_string(::getpid()));
    fs::create_directories(exeDir);
    Options o;
    // The three checks climb in priority: the source tree's data while nothing else exists, then a
    // data folder beside the executable, then the option.
    EXPECT_EQ(ResolveDataDir(o, exeDir), fs::path(MECHA_SOURCE_DIR) / "data");  // nothing beside it
    fs::create_directories(exeDir / "data");
    EXPECT_EQ(ResolveDataDir(o, exeDir), exeDir / "data");
    o.data = "/some/where";
    // The option wins even with a data folder beside the executable, and comes back just as it was
    // given.
    EXPECT_EQ(ResolveDataDir(o, exeDir), fs::path("/some/where"));
    // The checks above are EXPECTs, which do not leave the test on failure, so this clean-up is
    // still reached.
    fs::remove_all(exeDir);
}
