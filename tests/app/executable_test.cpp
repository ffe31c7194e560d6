// The real mechapolis binary, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// Starts the built game as a separate process and judges it by its exit code, its output and the
// files it leaves. Each test puts together an argument string from a fixture data folder and a
// profile in a temporary directory, and Run passes it on. The exit codes follow one pattern: 0 for
// success, 1 when a valid command line meets a failure, 2 when the command line itself is refused.
const fs::path kFixtures = fs::path(MECHA_SOURCE_DIR) / "tests/app/data";

using Outcome = support::GameOutcome;

class ExecutableTest : public testing::Test {
protected:
    void SetUp() override {
        // Named after the process id so that test processes running side by side do not share a
        // profile.
        dir_ = fs::temp_directory_path() / ("mecha_exe_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the binary through the shell: `env` prefixes the command.
    Outcome Run(const std::string& args, const std::string& env = "") { return support::RunGame(args, dir_, env); }
    // The quotes are for the shell, which would otherwise split a path at its spaces.
    std::string Profile() const { return "--profile '" + (dir_ / "profile").string() + "'"; }
    std::string Data(const char* which) const { return "--data '" + (kFixtures / which).string() + "'"; }

    fs::path dir_;
};

}  // namespace

TEST_F(ExecutableTest, HeadlessRunPlaysTheFirstSceneForTheGivenFrames) {
    Outcome o = Run("--headless --frames 30 --seed 7 " + Data("good") + " " + Profile());
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir_ / "profile" / "prefs.db"));  // saved progress lives in the profile

    o = Run("--headless --frames 3 --scene Missing " + Data("good") + " " + Profile());
    // The command line is well formed and the scene is only found missing later, so this is 1 and
    // not 2.
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("Missing"), std::string::npos) << o.err;
}

TEST_F(ExecutableTest, CheckDataReportsEachFaultOrASummary) {
    Outcome good = Run("--check-data " + Data("good"));
    EXPECT_EQ(good.code, 0) << good.err;
    // Compares the whole output, so any stray line printed to stdout fails the test.
    EXPECT_EQ(good.out, "data ok: 2 scenes, 1 templates\n");

    Outcome broken = Run("--check-data " + Data("broken"));
    EXPECT_EQ(broken.code, 1);
    // The faults are the result of this command, so they are expected on stdout, one line for
    // each.
    EXPECT_EQ(broken.out, "scenes/Yard.json: /Yard/Gate: unknown component type 'NoSuchPart'\n");
}

TEST_F(ExecutableTest, AutomationAnswersOneJsonLinePerCommandOnStdout) {
    const fs::path script = dir_ / "session.jsonl";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the game reads it.
    std::ofstream(script) << R"({"cmd":"advance","frames":6})" << '\n'
                          << R"({"cmd":"find","tag":"Box"})" << '\n'
                          << R"({"cmd":"load","scene":"Nowhere"})" << '\n'
                          << R"({"cmd":"load","index":1})" << '\n'
                          << R"({"cmd":"quit"})" << '\n';
    Outcome o = Run("--headless --automate '" + script.string() + "' --fixed-dt 0.25 " + Data("good") + " " + Profile());
    ASSERT_EQ(o.code, 0) << o.err;
    std::istringstream lines(o.out);
    std::vector<nlohmann::json> answers;
    // parse throws on anything that is not JSON, so this also proves that no log line is mixed
    // into stdout.
    for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 5u) << o.out;
    // 6 frames of 0.25 s make 1.5 s, all exact in binary, so no tolerance is needed.
    EXPECT_EQ(answers[0]["time"], 1.5);
    EXPECT_EQ(answers[1]["objects"][0]["path"], "/Yard/Crate1");
    // The failed load is only an error answer: the session takes the next commands and still exits
    // with 0.
    EXPECT_EQ(answers[2]["ok"], false);
    EXPECT_EQ(answers[3]["scene"], "Street");
    EXPECT_EQ(answers[4]["ok"], true);
}

TEST_F(ExecutableTest, BadCommandLinesAndMissingDisplayExplainThemselves) {
    Outcome o = Run("--frames -3");
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("--frames"), std::string::npos) << o.err;

    o = Run("--screenshot shot.png " + Data("good") + " " + Profile());
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("--frames N or --seconds S"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists("shot.png"));

    // Removing the variables makes the outcome the same on a machine that does have a display.
    o = Run("--frames 2 " + Data("good") + " " + Profile(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(o.code, 1);
    for (const char* hint : {"no display", "--headless", "SDL_VIDEODRIVER=offscreen"})
        EXPECT_NE(o.err.find(hint), std::string::npos) << hint << " in " << o.err;

    Outcome v = Run("--version");
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out, std::string("mechapolis ") + MECHA_VERSION + "\n");
}

TEST_F(ExecutableTest, OffscreenWindowRunsTheFrameLoop) {
    // Mesa's GL drivers keep allocations to the end of the process; they are not ours to free.
    Outcome o = Run("--frames 3 " + Data("good") + " " + Profile(), "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    // Without --headless the windowed path runs, and --frames 3 is what ends it.
    EXPECT_EQ(o.code, 0) << o.err;
}
