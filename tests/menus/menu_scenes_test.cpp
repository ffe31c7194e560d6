// The menu scenes as the game ships them (data/scenes), driven through their
// buttons: a fresh install is asked for consent and reaches the menu; every
// panel of the menu is wired; the level list holds 50 levels on pages of 20,
// 20 and 10, the robot bay four robots, the second map 15 levels; and the
// committed files are what tools/menugen.py makes.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ads/RewardClaimCanvas.h"
#include "menus/LevelSelectionCustom.h"
#include "menus/MenuFlowFixture.h"
#include "menus/SceneSelection.h"
#include "menus/UIManagerCustom.h"
#include "platform/kits/rewards/DailyRewards.h"

using namespace menustest;

namespace {

namespace fs = std::filesystem;
using platform::Prefs;

// Runs the tests on the scenes in the source tree's own data directory instead of built fixtures.
// Objects are named by their full scene path, so renaming or moving one in a scene breaks the
// tests that name it.
class MenuScenes : public MenuFlowTest {
protected:
    MenuScenes() { engine.System<Assets>().SetDataDir(fs::path(MECHA_SOURCE_DIR) / "data"); }
    // Throws instead of returning null, so a wrong path ends the test with that path in its
    // message and callers can use the reference unchecked.
    GameObject& At(const std::string& path) {
        GameObject* go = engine.FindByPath(path);
        if (!go) throw std::runtime_error("no object at " + path);
        return *go;
    }
    // Presses a button only if it is active and enabled, then steps one frame so the effects of
    // the press can be seen. The ASSERT lines return from this helper alone: after a failure here
    // the calling test still runs its next line.
    void Press(const std::string& path) {
        Button* b = At(path).GetComponent<Button>();
        ASSERT_TRUE(b) << path;
        ASSERT_TRUE(b->isActiveAndEnabled()) << path << " is not on screen";
        b->Press();
        Frame();
    }
    // True only if the object and all its parents are active, which is what counts as being on
    // screen; activeSelf() looks at the object alone.
    bool On(const std::string& path) { return At(path).activeInHierarchy(); }
    // Needs a scene that holds a DailyRewards object, so call it after the menu has loaded. Tests
    // close the window first because the canvas is hidden behind it, and Press refuses a button
    // that is not on screen.
    void CloseDailyReward() { engine.FindObjectOfType<DailyRewards>()->ClosePanel(); }
};

TEST_F(MenuScenes, AFreshInstallIsAskedThenPlaysAClassicLevel) {
    // Stored before the load, and unlike the lowered volume, so that the 0.6 read after the reward
    // window closes shows the saved volume coming back.
    Prefs::SetFloat("MusicSensitivity", 0.6f);
    LoadStub("Consent");
    Frame();
    ASSERT_TRUE(On("/Consent/Dialog"));
    Press("/Consent/Dialog/Box/Privacy");
    EXPECT_EQ(Url::recorded().back(), StoreLinks::Address(StoreLinks::kPrivacyPolicy));
    Press("/Consent/Dialog/Box/Yes");
    Frame();
    ASSERT_EQ(ActiveScene(), "MainMenu");
    // Asks activeSelf() and not On(): the daily-reward window hides the whole canvas at this
    // point, so On("/Canvas/Main") would be false although the main panel itself is switched on.
    EXPECT_TRUE(At("/Canvas/Main").activeSelf());
    EXPECT_FALSE(engine.log().Contains("exception")) << "every reference of the menu is wired";

    // Day 1 is claimable: the daily-reward window opens over the menu, whose
    // canvas hides behind it while the menu music plays lower.
    ASSERT_TRUE(On("/DailyRewardWindow"));
    EXPECT_FALSE(On("/Canvas"));
    AudioSource& music = *At("/MenuMusic").GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(music.volume, game::RewardClaimCanvas::kLoweredVolume);
    CloseDailyReward();
    EXPECT_FALSE(On("/DailyRewardWindow"));
    EXPECT_TRUE(On("/Canvas/Main"));
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
    Run(kSdkSettled);
    // The icon ads opened with the menu, before the ad SDK was up, and fill as it comes up.
    for (const char* icon : {"/Canvas/Main/IconAd0", "/Canvas/Main/IconAd1"})
        EXPECT_NE(engine.System<AdsSdk>().IconAdIn(&At(icon)), nullptr) << icon << " is empty";
    Press("/Canvas/Main/Play");
    EXPECT_TRUE(On("/Canvas/Modes"));
    Press("/Canvas/Modes/Classic");
    Press("/Canvas/Modes/Select");
    ASSERT_TRUE(On("/Canvas/Levels"));
    Press("/Canvas/Levels/Page1/Level1");
    // Pressed directly, without the frame that Press steps, so the loading dialogue is checked
    // before the scene load can move on.
    At("/Canvas/Levels/Play").GetComponent<Button>()->Press();
    EXPECT_TRUE(On("/Canvas/Loading")) << "the loading dialogue is up while GamePlay loads";
    // Both choices count from 0, so Classic is mode 0 and Level1 is level 0. The default of -1
    // tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("mode", -1), 0);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", -1), 0);
    // The load takes an unknown number of frames. The limit of 600 lets a load that never ends
    // fail at the next check instead of hanging the run.
    for (int i = 0; i < 600 && ActiveScene() != "GamePlay"; ++i) Frame();
    EXPECT_EQ(ActiveScene(), "GamePlay");
    EXPECT_FALSE(engine.log().Contains("exception in")) << "no hook of the menu failed on the way";
}

TEST_F(MenuScenes, EveryPanelOfTheMenuIsReachableAndHoldsWhatItShows) {
    Prefs::SetInt("IsFirstTime", 1);
    // This balance carries the test through both shops: robot 1 takes 10000 and leaves 15000,
    // which is too little for the 20000 of the second map.
    Prefs::SetInt("totalGolds", 25000);
    LoadStub("MainMenu");
    Frame();
    CloseDailyReward();
    EXPECT_EQ(At("/Canvas/Main/Coins/Value").GetComponent<Text>()->text, " 25000");

    // The level list: 50 buttons on pages of 20, 20 and 10.
    auto* list = At("/MenuManager").GetComponent<game::LevelSelection>();
    ASSERT_EQ(list->levelBtns.size(), 50u);
    EXPECT_EQ(At("/Canvas/Levels/Page1").transform().childCount(), 20);
    EXPECT_EQ(At("/Canvas/Levels/Page2").transform().childCount(), 20);
    EXPECT_EQ(At("/Canvas/Levels/Page3").transform().childCount(), 10);

    // The robot bay: four turning models, the price and lock on a locked one.
    Press("/Canvas/Main/Robots");
    EXPECT_TRUE(On("/Canvas/Robots") && On("/Canvas/Store") && On("/Showroom"));
    Run(1.2f);
    EXPECT_TRUE(On("/Showroom/Robot0"));
    EXPECT_GT(At("/Showroom/Robot0").transform().childCount(), 0) << "built from its model";
    Press("/Canvas/Robots/Right");
    Frame();
    EXPECT_TRUE(On("/Showroom/Robot1") && On("/Canvas/Robots/Lock") && On("/Canvas/Robots/Prices/Price1"));
    // Unlock only opens the confirm box; the charge and the v1 flag come with Yes. The label on
    // the main panel must follow as well, though the purchase was made on another panel.
    Press("/Canvas/Robots/Unlock");
    Press("/Canvas/Robots/Confirm/Box/Yes");
    EXPECT_EQ(Prefs::GetInt("v1"), 1);
    EXPECT_EQ(Prefs::GetInt("totalGolds"), 15000);
    EXPECT_EQ(At("/Canvas/Main/Coins/Value").GetComponent<Text>()->text, " 15000");
    Press("/Canvas/Robots/Next");
    EXPECT_TRUE(On("/Canvas/Modes"));
    // Back to the main panel, whose Maps button has to be on screen before Press accepts it.
    Press("/Canvas/Modes/Back");

    // The maps: the Outskirts cost 20000, more than is left.
    Press("/Canvas/Main/Maps");
    EXPECT_TRUE(On("/Canvas/Maps"));
    EXPECT_FALSE(At("/Canvas/Maps/Outskirts").GetComponent<Button>()->interactable);
    // The map's own button cannot be used while it is locked, so the purchase goes through the
    // price button. With 15000 coins that opens the refusal box instead of the confirm box.
    Press("/Canvas/Maps/Price");
    EXPECT_TRUE(On("/Canvas/Maps/NotEnough"));
    Press("/Canvas/Maps/NotEnough/Box/Ok");
    // Exactly the price, so the purchase must accept an equal balance and leave 20000 - 20000 = 0.
    Prefs::SetInt("totalGolds", 20000);
    Press("/Canvas/Maps/Price");
    Press("/Canvas/Maps/Confirm/Box/Yes");
    EXPECT_EQ(Prefs::GetInt("unlockScenes"), 1);
    EXPECT_EQ(Prefs::GetInt("totalGolds"), 0);

    // The second map's menu and its 15 levels.
    Press("/Canvas/Maps/Outskirts");
    EXPECT_TRUE(On("/Canvas/SecondMap/Main"));
    Press("/Canvas/SecondMap/Main/Levels");
    auto* alt = At("/Canvas/SecondMap/Levels").GetComponent<game::LevelSelectionCustom>();
    EXPECT_EQ(alt->levels.size(), 15u);
    Press("/Canvas/SecondMap/Levels/L1");
    EXPECT_EQ(Prefs::GetInt("Level", -1), 0);
    Run(2.6f);
    EXPECT_EQ(ActiveScene(), "GameScene");
    Run(1.0f);
    EXPECT_FALSE(engine.log().Contains("exception in")) << "the second map starts cleanly";
}

TEST_F(MenuScenes, TheRewardedVideoPanelAndTheExitDialogue) {
    Prefs::SetInt("IsFirstTime", 1);
    LoadStub("MainMenu");
    Frame();
    CloseDailyReward();
    Run(kSdkSettled);
    Press("/Canvas/Main/FreeCoins");
    Run(kSdkSettled);
    ASSERT_TRUE(On("/Canvas/RewardedVideo/Box/Offer"));
    Press("/Canvas/RewardedVideo/Box/Offer/Watch");
    Run(6.0f);  // the simulated video's countdown (ads.rewardedSeconds)
    // The test closes the video itself once its countdown has run, and the 200 coins are read
    // after that. No balance was stored earlier in this test, so the total is the reward alone.
    sdk->CloseRewardedVideo();
    Frame();
    EXPECT_EQ(Prefs::GetInt("totalGolds"), 200);
    EXPECT_TRUE(On("/Canvas/RewardedVideo/Box/Success"));
    Press("/Canvas/RewardedVideo/Box/Close");
    // The panel is given 0.7 seconds to go away after Close, so it is not expected to vanish in
    // the frame of the press.
    Run(0.7f);
    EXPECT_FALSE(On("/Canvas/RewardedVideo"));

    auto& input = engine.System<InputSystem>();
    // Down for one frame and up for the next, so the menu sees a single complete key press.
    input.InjectKey(KeyCode::Escape, true);
    Frame();
    input.InjectKey(KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(On("/Canvas/ExitPanel")) << "the back key asks before leaving";
    Press("/Canvas/ExitPanel/Box/No");
    EXPECT_FALSE(On("/Canvas/ExitPanel"));
}

// Reads in binary so that files are compared byte for byte. A file that cannot be opened gives an
// empty string, so a generated file with content and no committed counterpart shows up as a
// difference.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the generator into a temporary directory and compares each file it made with the one at the
// same relative path under data. The walk follows the generated tree, so files under data that the
// generator does not make are left out of the comparison.
TEST(MenuGenerator, TheCommittedScenesAreWhatTheGeneratorMakes) {
    // The process id keeps test runs at the same time apart, and the directory is emptied first in
    // case an earlier process with the same id left files in it.
    const fs::path out = fs::temp_directory_path() / ("mecha-menugen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string cmd = "python3 '" + (fs::path(MECHA_SOURCE_DIR) / "tools/menugen.py").string() + "' --data '" +
                            out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path rel = fs::relative(entry.path(), out);
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(fs::path(MECHA_SOURCE_DIR) / "data" / rel))
            << "data/" << rel.string() << " is not what tools/menugen.py makes: run it and commit its output";
    }
    // Without this, a generator that succeeded but wrote nothing would pass, since the loop would
    // have compared no files.
    EXPECT_GT(files, 10);
    fs::remove_all(out);
}

}  // namespace
