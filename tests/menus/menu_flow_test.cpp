// From the first start to a level: the consent question, the main menu with
// its banner, analytics and interstitials, and each mode's way into
// "GamePlay" behind the loading bar.
#include <algorithm>
#include <vector>

#include "menus/ConsentScript.h"
#include "menus/MenuFlowFixture.h"

using namespace menustest;

namespace {

using MenuFlow = MenuFlowTest;
using platform::Prefs;

// Matches name and status together, so an event of the same name with another status does not
// count. It searches everything recorded so far, not just the last event.
bool HasProgressionEvent(const std::string& name) {
    const auto& events = Analytics::Get().events();
    return std::any_of(events.begin(), events.end(), [&](const AnalyticsEvent& e) {
        return e.name == name && e.status == ProgressionStatus::Start;
    });
}

// Walks one new player through the whole start: question, yes, menu, level list. The SDK gets its
// 1.7 s before the list is opened, since the banner and the interstitial can only show once they
// have loaded.
TEST_F(MenuFlow, FreshInstallAsksForConsentThenOpensTheMenuWithBannerEventAndInterstitial) {
    LoadStub("Consent");
    GameObject& dialog = *engine.FindByPath("/Consent/Dialog");
    Frame();
    EXPECT_TRUE(Analytics::Get().isInitialized());
    EXPECT_TRUE(dialog.activeSelf()) << "the question is asked on a fresh install";
    EXPECT_EQ(ActiveScene(), "Consent");

    auto* consent = engine.FindByPath("/Consent")->GetComponent<game::ConsentScript>();
    consent->openPrivacyPolicy();
    EXPECT_EQ(Url::recorded().back(), StoreLinks::Address(StoreLinks::kPrivacyPolicy));
    consent->Yes();
    EXPECT_FALSE(dialog.activeSelf());
    // Yes hides the dialogue at once, but the scene changes only when the next frame runs.
    Frame();
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(Prefs::GetInt("IsFirstTime"), 1);

    BuildMenu();
    Frame();
    EXPECT_TRUE(HasProgressionEvent("MainMenu"));
    EXPECT_TRUE(ads->bannerView.isRequested());
    EXPECT_TRUE(Shown(menu->Mainmenu));
    EXPECT_FALSE(Shown(menu->levelSelection));
    EXPECT_FALSE(Shown(menu->robotSelection));
    EXPECT_FALSE(Shown(menu->ModeSelection));
    // Full volume is what a store without saved sound settings has to give.
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(sdk->userConsent()) << "the ad SDK starts with the player's yes";

    Run(kSdkSettled);
    EXPECT_TRUE(ads->bannerView.isShown());
    menu->Classic_Mode(0);
    Frame();
    EXPECT_TRUE(sdk->isShowingFullScreenAd()) << "entering the level list asks for the MainMenu interstitial";
    EXPECT_TRUE(Shown(menu->levelSelection));
    EXPECT_FALSE(Shown(menu->Mainmenu));
    EXPECT_EQ(Prefs::GetInt("mode"), 0);
    EXPECT_TRUE(Interactable(levels->levelBtns[0]));
    // With nothing saved, only the first level is open.
    EXPECT_FALSE(Interactable(levels->levelBtns[1]));
}

// Three visits to the consent scene: a no, a return with the question asked again, and a return
// after a yes. Only the yes leaves a key behind, and that key is what skips the question.
TEST_F(MenuFlow, AReturningPlayerLandsInTheMenuAndANoIsAskedAgain) {
    LoadStub("Consent");
    Frame();
    engine.FindByPath("/Consent")->GetComponent<game::ConsentScript>()->No();
    Frame();
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_FALSE(Prefs::HasKey("IsFirstTime")) << "declining is not remembered";

    LoadStub("Consent");
    Frame();
    EXPECT_TRUE(engine.FindByPath("/Consent/Dialog")->activeSelf()) << "so the question comes back";

    // After a yes the menu follows in the very first frame, without the question.
    Prefs::SetInt("IsFirstTime", 1);
    LoadStub("Consent");
    Frame();
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

// Runs each way into a level through the same checks. A null levelKey means the mode saves no
// level, levelIndex counts from 0 (level 3 is stored as 2), and freeDialog tells which of the two
// dialogs, bars and load handles to watch.
TEST_F(MenuFlow, EachModeWritesItsKeysAndLoadsGamePlayBehindTheLoadingBar) {
    struct Case {
        const char* name;
        std::function<void(MenuFlowTest&)> choose;
        int mode;
        const char* levelKey;
        int levelIndex;
        bool freeDialog;
    };
    const std::vector<Case> cases = {
        {"classic level 3",
         [](MenuFlowTest& t) {
             t.menu->Classic_Mode(0);
             Prefs::SetInt("UnlockedLevels", 5);
             // The unlocks were saved after the list had opened, so it has to read them again. The
             // next case saves them first and needs no such call.
             t.levels->UnlockLevels();
             t.levels->SelectLevel(3);
             t.levels->PlayLevel();
         },
         0, "CurrentLevel", 2, false},
        {"open-world list, task 2",
         [](MenuFlowTest& t) {
             Prefs::SetInt("UnlockedLevels_OpenWorld", 4);
             t.menu->Classic_Mode(1);
             t.levels->SelectLevel(2);
             t.levels->PlayLevel();
         },
         1, "CurrentLevel_OpenWorld", 1, false},
        {"open world straight away",
         [](MenuFlowTest& t) {
             // Choosing open world from the mode tiles skips the level list and loads at once with
             // level index 0, in the dialog that free mode uses.
             t.menu->SelectMode_Hover(1);
             t.menu->SelectMode();
         },
         1, "CurrentLevel_OpenWorld", 0, true},
        {"free mode",
         [](MenuFlowTest& t) {
             t.menu->SelectMode_Hover(3);
             t.menu->SelectMode();
         },
         3, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        LoadStub("MainMenu");
        BuildMenu();
        // Two objects per frame stretch the load over several frames; in a single frame the bar
        // would have no movement to record.
        engine.System<SceneManager>().SetObjectsPerFrame(2);
        Run(kSdkSettled);
        // Clears an interstitial that the menu may have opened by now. The second wait lets a new
        // one load, so the ad checked below belongs to the mode's own start.
        sdk->CloseInterstitial();
        Run(kSdkSettled);
        c.choose(*this);
        // Kept for comparison after the extra taps: the same handle means that no second load was
        // begun.
        const auto load = c.freeDialog ? levels->asyncLevelLoad_freemode : levels->asyncLevelLoad;
        ASSERT_TRUE(load);
        EXPECT_EQ(load->sceneName(), "GamePlay");
        EXPECT_TRUE(sdk->isShowingFullScreenAd()) << "the SelectionScene interstitial";
        EXPECT_EQ(Prefs::GetInt("mode"), c.mode);
        if (c.levelKey) {
            EXPECT_TRUE(Prefs::HasKey(c.levelKey));
            EXPECT_EQ(Prefs::GetInt(c.levelKey), c.levelIndex);
        }
        // Taps while the load runs start nothing more.
        levels->PlayLevel();
        levels->FreeMode();
        levels->OpenWorldMode();
        EXPECT_EQ(c.freeDialog ? levels->asyncLevelLoad_freemode : levels->asyncLevelLoad, load);
        // FreeMode and OpenWorldMode stand for modes 3 and 1, so a tap that got through would show
        // up here as a changed mode.
        EXPECT_EQ(Prefs::GetInt("mode"), c.mode);

        GameObject* dialog = (c.freeDialog ? levels->LoadingDailog_freemode : levels->LoadingDailog)->gameObject();
        Image* bar = (c.freeDialog ? levels->LoadingFiller_freemode : levels->LoadingFiller).get();
        EXPECT_TRUE(dialog->activeSelf());
        std::vector<float> fills;
        // The limit of 40 frames keeps a stuck load from hanging the test. The bar is read only
        // while the menu is still the active scene, because it goes away with that scene and the
        // pointer is then invalid.
        for (int i = 0; i < 40 && ActiveScene() != "GamePlay"; ++i) {
            Frame();
            if (ActiveScene() != "GamePlay") fills.push_back(bar->fillAmount());
        }
        EXPECT_EQ(ActiveScene(), "GamePlay");
        ASSERT_GE(fills.size(), 2u);
        // Sorted alone would also pass for a bar that stands still, so the next check asks for a
        // last value above the first.
        EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
        EXPECT_GT(fills.back(), fills.front()) << "the bar follows the load";
        EXPECT_LE(fills.back(), 1.0f);
    }
}

TEST_F(MenuFlow, TheModeTilesHighlightAndOnlyKnownModesStart) {
    BuildMenu();
    Frame();
    menu->Mode_Selection();
    EXPECT_TRUE(Shown(menu->ModeSelection));
    EXPECT_FALSE(Shown(menu->Selectbtn));
    menu->SelectMode_Hover(3);
    EXPECT_TRUE(Shown(menu->SelectHover[3]));
    EXPECT_FALSE(Shown(menu->SelectHover[0]));
    EXPECT_TRUE(Shown(menu->Selectbtn));

    // Set directly, without a tile press, to reach the mode number that SelectMode does not start:
    // no load begins and no "mode" is saved.
    menu->modenumber = 2;
    menu->SelectMode();
    EXPECT_FALSE(levels->isLoading());
    EXPECT_FALSE(Prefs::HasKey("mode"));

    // A tile index the scene has no frame for is named, and nothing else breaks.
    EXPECT_FALSE(menu->CallOperation("SelectMode_Hover", 7));
    EXPECT_TRUE(Logged("SelectHover[7]: out of range (4 entries)"));
    EXPECT_EQ(menu->modenumber, 7);
    EXPECT_TRUE(Shown(menu->Selectbtn));

    // The exit panel hides the icon ads; closing it leaves them hidden until
    // the way back from the level list.
    menu->ExitGame();
    EXPECT_TRUE(Shown(menu->Exitpanel));
    EXPECT_FALSE(Shown(menu->iconad[0]));
    menu->close();
    EXPECT_FALSE(Shown(menu->Exitpanel));
    EXPECT_FALSE(Shown(menu->iconad[1]));
    menu->Level_Selection_2();
    EXPECT_TRUE(Shown(menu->iconad[0]) && Shown(menu->iconad[1]) && Shown(menu->Mainmenu));

    menu->Rateus();
    menu->MoreBtn();
    ASSERT_EQ(Url::recorded().size(), 2u);
    EXPECT_EQ(Url::recorded()[0], "https://play.example/store/apps/details?id=mecha");
    EXPECT_EQ(Url::recorded()[1], "https://play.example/store/apps/dev?id=7");
    menu->ExitYes();
    // Only the request is checked; the engine goes on running, so the test can finish normally.
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(MenuFlow, AMissingLoadingBarIsReportedOncePerLoad) {
    LoadStub("MainMenu");
    BuildMenu();
    // One object per frame makes the load last several frames. That is what separates a message
    // given once per load from one given on every frame.
    engine.System<SceneManager>().SetObjectsPerFrame(1);
    // Removed before the first frame, so the list has no bar at any time after it starts.
    levels->LoadingFiller = nullptr;
    Frame();
    menu->Classic_Mode(0);
    levels->SelectLevel(1);
    levels->PlayLevel();
    for (int i = 0; i < 30 && ActiveScene() != "GamePlay"; ++i) Frame();
    EXPECT_EQ(ActiveScene(), "GamePlay") << "the load goes on without its bar";
    EXPECT_EQ(LoggedTimes("Async not loaded!"), 1u);
}

}  // namespace
