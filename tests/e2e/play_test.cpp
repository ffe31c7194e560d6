// A fresh install played through its menus into the levels and out again,
// by the autoplay bot on the real executable and the shipped data.
#include "E2eFixture.h"

namespace e2e {
namespace {

// The presses a run made, in order.
std::vector<std::string> Pressed(const Played& run) {
    std::vector<std::string> out;
    for (const json& s : run.Did("press")) out.push_back(s["target"]);
    return out;
}

bool Contains(const std::vector<std::string>& v, const std::string& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

TEST_F(EndToEnd, AFreshInstallWinsClassicLevelOneAndFindsLevelTwoOpenWithTheCoinsSaved) {
    const Played run = Play("classic:1");
    ASSERT_EQ(run.code, 0) << run.Describe();
    EXPECT_EQ(run.end()["do"], "reached");
    EXPECT_EQ(run.end()["level"], "LEVEL: 1");
    // Consent, the menu, the modes, the level list and the level's own panel: each pressed on screen.
    const std::vector<std::string> presses = Pressed(run);
    for (const char* button : {"/Consent/Dialog/Box/Yes", "/Canvas/Main/Play", "/Canvas/Modes/Classic",
                               "/Canvas/Modes/Select", "/Canvas/Levels/Page1/Level1", "/Canvas/Levels/Play",
                               "/HUD/LevelInfoPanel/Close"})
        EXPECT_TRUE(Contains(presses, button)) << button << "\n" << run.Describe();
    EXPECT_FALSE(run.Did("attack").empty()) << "won without a fight";

    // What the next start reads: the consent given, level 2 open, the coins of the win.
    EXPECT_EQ(Saved("IsFirstTime"), "1");
    EXPECT_EQ(Saved("UnlockedLevels"), "1");
    EXPECT_EQ(Saved("totalGolds"), run.end()["coins"].get<std::string>());
    EXPECT_GT(std::stoi(Saved("totalGolds")), 0);

    // A second start skips the question and goes straight for level 2.
    const Played second = Play("classic:2", "--seconds 20");
    EXPECT_TRUE(second.Did("press", "/Consent/Dialog/Box/Yes").empty()) << second.Describe();
    EXPECT_FALSE(second.Did("press", "/Canvas/Levels/Page1/Level2").empty()) << second.Describe();
}

}  // namespace
}  // namespace e2e
