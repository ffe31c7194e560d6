// The map unlock, the second map's menu and level list, the two-page panel
// and the exit dialogue behind the back key.
#include "menus/ExitScreen.h"
#include "menus/LevelSelectionCustom.h"
#include "menus/MenuFlowFixture.h"
#include "menus/SceneSelection.h"
#include "menus/UIManagerCustom.h"
#include "menus/changepanel.h"

using namespace menustest;

namespace {

using AlternateFlow = MenuFlowTest;
using platform::Prefs;

// SceneBtn holds Button components while Interactable takes objects, so the two button objects are
// handed back beside the component.
struct MapScreen {
    game::SceneSelection* maps;
    GameObject* city;
    GameObject* second;
};

// Nothing here has started when it returns; the caller sets the saved values beforehand and steps
// a frame afterwards to let the screen read them.
MapScreen BuildMaps(MenuFlowTest& t) {
    GameObject* screen = t.Obj("Maps");
    t.Obj("Prefs")->AddComponent<game::playerPreferenceManagerScript>();
    auto* maps = screen->AddComponent<game::SceneSelection>();
    GameObject* city = t.ButtonObj("City", screen);
    GameObject* second = t.ButtonObj("Outskirts", screen);
    // The order matters: index 0 is the map that is open from the start, index 1 the one for sale,
    // and a saved "unlockScenes" of 1 means that index 1 is open.
    maps->SceneBtn = {city->GetComponent<Button>(), second->GetComponent<Button>()};
    maps->pricebutton = t.ButtonObj("Price", screen);
    maps->unlockDialogue = t.Obj("Confirm", screen, false);
    maps->NoUnlockLevelDialogue = t.Obj("NotEnough", screen, false);
    maps->watchvideo = t.Obj("WatchVideo", screen, false);
    maps->Coin = t.Obj("Coins", screen)->AddComponent<Text>();
    maps->ClickSound = t.Click();
    return {maps, city, second};
}

// Tries the price of 20000 from both sides: 20000 coins buy and leave 0, 19999 are refused and
// stay, and 45000 buy and leave 25000.
TEST_F(AlternateFlow, TheSecondMapOpensOnceForItsFullPrice) {
    struct Case {
        int golds;
        bool buys;
    } cases[] = {{20000, true}, {19999, false}, {45000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.golds) + " coins");
        // Wiped before the screen is built, or the unlock bought in the previous round would be
        // read at start and the second map would already be open.
        Prefs::DeleteAll();
        Prefs::SetInt("totalGolds", c.golds);
        LoadStub("MainMenu");
        MapScreen s = BuildMaps(*this);
        Frame();
        EXPECT_TRUE(Interactable(s.city));
        EXPECT_FALSE(Interactable(s.second));
        EXPECT_TRUE(Shown(s.maps->pricebutton));
        EXPECT_EQ(s.maps->Coin->text, " " + std::to_string(c.golds));

        // Pressing "unlock" only chooses which of the two dialogues opens; the coins move on
        // "yes".
        s.maps->ButtonClick("unlock");
        EXPECT_EQ(Shown(s.maps->unlockDialogue), c.buys);
        EXPECT_EQ(Shown(s.maps->NoUnlockLevelDialogue), !c.buys);
        // A "yes" without the coins, and a second one, never charge.
        s.maps->ButtonClick("yes");
        // With 45000 coins a second charge would still be affordable and leave 5000, so that case
        // is the one that proves the second "yes" is ignored.
        s.maps->ButtonClick("yes");
        EXPECT_EQ(Prefs::GetInt("totalGolds"), c.buys ? c.golds - 20000 : c.golds);
        EXPECT_EQ(Prefs::GetInt("unlockScenes"), c.buys ? 1 : 0);
        EXPECT_EQ(Interactable(s.second), c.buys);
        EXPECT_EQ(Shown(s.maps->pricebutton), !c.buys);
        EXPECT_FALSE(Shown(s.maps->unlockDialogue));
        EXPECT_EQ(s.maps->Coin->text, " " + std::to_string(Prefs::GetInt("totalGolds")));
        // In the refused case this closes the not-enough dialogue; in the other two it was already
        // hidden and stays so.
        s.maps->ButtonClick("no");
        EXPECT_FALSE(Shown(s.maps->NoUnlockLevelDialogue));
    }
    EXPECT_TRUE(Logged("Scene 1"));

    // Once open, the price button stays hidden at every start.
    LoadStub("MainMenu");
    // There is no DeleteAll here on purpose: this start relies on the unlock and the 25000 coins
    // saved by the last case.
    MapScreen again = BuildMaps(*this);
    Frame();
    EXPECT_FALSE(Shown(again.maps->pricebutton));
    EXPECT_TRUE(Interactable(again.second));

    // The watch-a-video panel pays 200 every time.
    const int before = Prefs::GetInt("totalGolds");
    again.maps->ShowRewardedVideoPanel();
    EXPECT_TRUE(Shown(again.maps->watchvideo));
    again.maps->RewardedVideo();
    // Called again without reopening the panel, and it pays again: 25000 becomes 25200 and then
    // 25400.
    again.maps->RewardedVideo();
    EXPECT_EQ(Prefs::GetInt("totalGolds"), before + 400);
    EXPECT_FALSE(Shown(again.maps->watchvideo));

    // A corrupt saved unlock opens what exists, and says so.
    Prefs::SetInt("unlockScenes", 9);
    // Reads the saved value again without a new start. With two maps the highest valid index is 1,
    // so 9 is cut down to 1.
    again.maps->Buttoninteractable();
    EXPECT_TRUE(Logged("saved \"unlockScenes\" is 9; read as 1"));
}

struct AlternateMenu {
    game::UIManagerCustom* ui;
    game::LevelSelectionCustom* list;
};

// Most panels are built active so that the first frame has something to hide. The list component
// sits on the level panel itself, so while that panel is hidden the list does not start.
AlternateMenu BuildAlternate(MenuFlowTest& t) {
    GameObject* root = t.Obj("SecondMap");
    auto* ui = root->AddComponent<game::UIManagerCustom>();
    ui->ClickSound = t.Click();
    ui->mainMenu = t.Obj("Main", root);
    ui->WeaponSelection = t.Obj("Robots", root);
    ui->ModeSelection = t.Obj("Modes", root);
    ui->levelSelection = t.Obj("Levels", root);
    ui->exitGameDialague = t.Obj("Exit", root);
    ui->watchvideo = t.Obj("Watch", root);
    ui->Rewarded_VideoPanel = t.Obj("Offer", root, false);
    ui->Succesfully_Watched = t.Obj("Watched", root, false);
    ui->touchControls = t.Obj("Touch", root);
    auto* list = ui->levelSelection->AddComponent<game::LevelSelectionCustom>();
    list->ClickSound = t.Click();
    // Fifteen buttons, picked by indices 0 to 14, which makes 15 the first number outside the
    // list.
    for (int i = 0; i < 15; ++i) list->levels.push_back(t.ButtonObj("L" + std::to_string(i), ui->levelSelection.get())->GetComponent<Button>());
    list->loding = t.Obj("Loading", root, false);
    return {ui, list};
}

// The picks here count from 0 and are saved as they are, so ClickEvents(3) stores 3. The later
// steps bracket two delays, the one before the loading panel appears and the one before the scene
// changes.
TEST_F(AlternateFlow, ALevelPickSavesLevelAndLoadsGameSceneAfterTheLoadingPanel) {
    Prefs::SetInt("UnlockLevel", 4);
    AlternateMenu m = BuildAlternate(*this);
    Frame();
    EXPECT_TRUE(Shown(m.ui->mainMenu));
    EXPECT_FALSE(Shown(m.ui->levelSelection));

    m.ui->LevelSelection();
    Frame();  // the list starts when first shown
    int open = 0;
    for (const auto& b : m.list->levels) open += b->interactable ? 1 : 0;
    // The saved value is the highest open index, so 4 opens indices 0 to 4, which is five levels.
    EXPECT_EQ(open, 5);
    m.list->ClickEvents(3);
    m.list->ClickEvents(7);  // a second tap while the load waits changes nothing
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
    // Time since the tap adds up over the Run calls: the panel is hidden at 0.05 s and up at 0.15
    // s, the old scene is still active at 2.35 s and GameScene is there by 2.55 s.
    Run(0.05f);
    EXPECT_FALSE(Shown(m.list->loding));
    Run(0.1f);
    EXPECT_TRUE(Shown(m.list->loding));
    Run(2.2f);
    EXPECT_NE(ActiveScene(), "GameScene");
    Run(0.2f);
    EXPECT_EQ(ActiveScene(), "GameScene");

    // A number outside the list saves nothing but still loads.
    Prefs::SetInt("Level", 2);
    LoadStub("MainMenu");
    AlternateMenu again = BuildAlternate(*this);
    Frame();
    // The level panel was not opened this time, so the pick reaches a list that has not started.
    // The load must work all the same, and the saved 2 shows that neither 15 nor the earlier 3 was
    // written.
    again.list->ClickEvents(15);
    Run(2.6f);
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
    EXPECT_EQ(ActiveScene(), "GameScene");
}

// A saved "Next" of 1 sends the player straight to the level list for one start. The rest walks
// between panels and checks that LevelBack shows the main menu only when no other panel is left
// open.
TEST_F(AlternateFlow, NextOpensTheLevelListOnceAndLeavingItNeverShowsAnEmptyScreen) {
    Prefs::SetInt("Next", 1);
    AlternateMenu m = BuildAlternate(*this);
    Frame();
    EXPECT_TRUE(Shown(m.ui->levelSelection));
    EXPECT_FALSE(Shown(m.ui->mainMenu));
    // The fallback of -1 tells a stored 0 from a missing key: the flag is reset, not deleted.
    EXPECT_EQ(Prefs::GetInt("Next", -1), 0);

    // Both were built active, so they are put away by hand; otherwise they could count as open
    // panels when LevelBack looks for one.
    m.ui->watchvideo->SetActive(false);
    m.ui->exitGameDialague->SetActive(false);
    m.ui->ModeSelecion();
    EXPECT_TRUE(Shown(m.ui->ModeSelection));
    m.ui->LevelBack();
    EXPECT_FALSE(Shown(m.ui->mainMenu)) << "the mode choice is still open";
    // Opening the level list closes the mode choice, which is why the same LevelBack call now
    // leads to the main menu.
    m.ui->LevelSelection();
    EXPECT_FALSE(Shown(m.ui->ModeSelection));
    m.ui->LevelBack();
    EXPECT_TRUE(Shown(m.ui->mainMenu)) << "nothing else open: back to the main menu";
    EXPECT_FALSE(Shown(m.ui->levelSelection));

    m.ui->PlayButton();
    EXPECT_TRUE(Shown(m.ui->WeaponSelection) && Shown(m.ui->touchControls));
    // The offer and the touch controls exclude each other: opening the offer hides the controls,
    // and closing it brings them back.
    m.ui->RewardedPanel();
    EXPECT_TRUE(Shown(m.ui->Rewarded_VideoPanel));
    EXPECT_FALSE(Shown(m.ui->touchControls));
    m.ui->hideRewardedPanel();
    EXPECT_TRUE(Shown(m.ui->touchControls));
    m.ui->ShowRewardedVideoPanel();
    m.ui->AdsSuccessPanel();
    EXPECT_TRUE(Shown(m.ui->Succesfully_Watched));
    EXPECT_FALSE(Shown(m.ui->watchvideo));
    m.ui->RateUs();
    EXPECT_EQ(Url::recorded().back(), "https://play.example/store/apps/details?id=mecha");

    // The next start shows the main menu.
    LoadStub("MainMenu");
    // Works from the 0 that the first start wrote to "Next"; nothing in between sets it again.
    AlternateMenu again = BuildAlternate(*this);
    Frame();
    EXPECT_TRUE(Shown(again.ui->mainMenu));
}

TEST_F(AlternateFlow, TwoPagePanelWrapsAndTheBackKeyOpensTheExitDialogue) {
    GameObject* panel = Obj("Panel");
    auto* pages = panel->AddComponent<game::changepanel>();
    pages->scenepanel = {Obj("P0", panel), Obj("P1", panel)};
    Frame();
    // Both pages were built active, so the first frame has to hide the second one.
    EXPECT_TRUE(Shown(pages->scenepanel[0]) && !Shown(pages->scenepanel[1]));
    struct Click {
        // Each row continues from the page the row before it left. From 0, "rght" goes to 1 and
        // wraps to 0, "lft" wraps to 1 and returns to 0, and an unknown name leaves the page
        // alone.
        const char* name;
        int page;
    } clicks[] = {{"rght", 1}, {"rght", 0}, {"lft", 1}, {"lft", 0}, {"up", 0}};
    for (const Click& c : clicks) {
        pages->SceneClick(c.name);
        Frame();
        EXPECT_EQ(pages->vindex, c.page) << c.name;
        EXPECT_TRUE(Shown(pages->scenepanel[static_cast<std::size_t>(c.page)]));
        EXPECT_FALSE(Shown(pages->scenepanel[static_cast<std::size_t>(1 - c.page)]));
    }

    GameObject* dialog = Obj("ExitDialog");
    // The component sits on an object of its own. If it were on the dialogue, hiding the dialogue
    // would also stop it from watching for the key.
    auto* exit = Obj("Exit")->AddComponent<game::ExitScreen>();
    exit->exitGameDialague = dialog;
    Frame();
    EXPECT_FALSE(dialog->activeSelf());
    auto& input = engine.System<InputSystem>();
    // The key is released between the rounds so that the second counts as a new press; a handler
    // that toggled would close the dialogue there.
    for (int press = 0; press < 2; ++press) {
        input.InjectKey(KeyCode::Escape, true);
        Frame();
        input.InjectKey(KeyCode::Escape, false);
        Frame();
        EXPECT_TRUE(dialog->activeSelf()) << "the back key opens it and keeps it open";
    }
    exit->ExitNo();
    EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
