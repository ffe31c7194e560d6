/*
 * Builds the menu's screens by hand on a live engine, so that a test can press buttons through
 * component calls and then read panels, saved values, logged text and recorded addresses. The
 * constructor prepares process-wide state first and the engine's modules second; the destructor
 * puts most of that state back. A test then normally loads a stub scene, calls BuildMenu and steps
 * a frame, because the components do their start-up work only when frames run. A scene load ends
 * the life of the menu built before it, so tests build again after each load and the member
 * pointers follow the newest menu.
 */
#pragma once
// The menu scene's screens built in code the way the menu scene wires them,
// on a fresh in-memory store, with the build list of tests/menus/data/scenes
// (Consent, MainMenu, GamePlay, GameScene; the last three are stubs). The
// device is an online phone allowed network ads; the simulated SDK starts in
// 0.5 s, loads in 1 s and always fills. Opened addresses are recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "ads/AdsManager.h"
#include "menus/LevelSelection.h"
#include "menus/MianmenuUimanager.h"
#include "menus/VehicleSelection.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/QualitySettings.h"
#include "platform/kits/Settings.h"
#include "platform/kits/StoreLinks.h"
#include "platform/kits/Url.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace menustest {

using namespace platform;

inline const std::filesystem::path kFlowData = std::filesystem::path(MECHA_SOURCE_DIR) / "tests/menus/data";
// Run and Frame both advance by this step, so a time checked in a test is only exact to about one
// frame of 0.05 s.
constexpr float kStep = 0.05f;
// Start-up plus one load plus 0.2 s of slack: 1.7 s, or about 34 frames of kStep. The first two
// terms must match the ads.initSeconds and ads.loadSeconds overrides set in the constructor.
constexpr float kSdkSettled = 0.5f + 1.0f + 0.2f;

// The members are public, unlike those of MenuTest, because free functions such as BuildMaps and
// the lambdas in the case tables work on the fixture from outside the class.
class MenuFlowTest : public ::testing::Test {
public:
    MenuFlowTest() : engine(EngineConfig{.echoLog = false}) {
        // Saved values, overrides, quality and the address recorder are static state shared by all
        // tests in the process, so each test starts by clearing what an earlier one may have left.
        // The clearing has to come before the overrides below, or it would wipe them.
        Prefs::Use(nullptr);
        Settings::ResetOverrides();
        QualitySettings::Reset();
        // The overrides are all in place before the engine is first asked for its ad SDK further
        // down, so the SDK is created under this device and these timings.
        Settings::Override("device.operatingSystem", "Android OS 10 / API-29 (QKQ1.190910.002)");
        Settings::Override("device.systemMemoryMB", 3072);
        Settings::Override("device.internetReachability", "ReachableViaLocalAreaNetwork");
        Settings::Override("ads.available", true);
        Settings::Override("ads.fillRate", 1.0);
        Settings::Override("ads.initSeconds", 0.5);
        Settings::Override("ads.loadSeconds", 1.0);
        Settings::Override("ads.rewardedSeconds", 1.0);
        Settings::Override("links.rateUs", "https://play.example/store/apps/details?id=mecha");
        Settings::Override("links.developerPage", "https://play.example/store/apps/dev?id=7");
        Url::UseRecorder();
        // Tests check the number of recorded addresses as well as the last one, so entries from an
        // earlier test must go.
        Url::ClearRecorded();
        engine.System<Assets>().SetDataDir(kFlowData);
        engine.System<InputSystem>();
        engine.System<EventSystem>().readDevices = false;
        engine.System<AudioMixer>();
        sdk = &engine.System<AdsSdk>();
        game::AdsManager::GameBannerView();
    }
    // The body runs before the engine member is destroyed, so the shared state is reset while the
    // engine still exists. The saved-progress store is not touched here; the next fixture's
    // constructor replaces it.
    ~MenuFlowTest() override {
        Settings::ResetOverrides();
        Url::SetOpener(nullptr);
        QualitySettings::Reset();
    }

    void Run(float seconds) { engine.RunSeconds(seconds, kStep); }
    void Frame() { engine.Step(kStep); }
    bool Logged(const std::string& fragment) { return engine.log().Contains(fragment); }
    std::size_t LoggedTimes(const std::string& fragment) { return engine.log().Count(fragment); }
    const std::string& ActiveScene() { return engine.System<SceneManager>().GetActiveScene().name; }
    // A failed load throws instead of using ASSERT_TRUE, since a fatal assertion would only return
    // from this helper and let the test go on in the wrong scene.
    void LoadStub(const std::string& name) {
        const auto faults = engine.System<SceneManager>().LoadSceneNow(name);
        if (!faults.empty()) throw std::runtime_error(faults.front());
    }

    // With no parent the object becomes a scene root. It is created, attached and only then
    // switched on or off, so an object asked for as inactive already sits in its place in the
    // tree.
    GameObject* Obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* go = engine.CreateGameObject(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->SetActive(active);
        return go;
    }
    // Returns the object and not the Button, because some fields hold the object and others the
    // component; callers that need the latter fetch it with GetComponent.
    GameObject* ButtonObj(const std::string& name, GameObject* parent) {
        GameObject* go = Obj(name, parent);
        go->AddComponent<Image>();
        go->AddComponent<Button>();
        return go;
    }
    // Reads the object's own flag and ignores its parents: a label on a hidden page still counts
    // as shown.
    static bool Shown(const Ref<GameObject>& o) { return o->activeSelf(); }
    // Needs an object that carries a Button, such as one from ButtonObj; the component is
    // dereferenced without a check.
    static bool Interactable(const Ref<GameObject>& o) { return o->GetComponent<Button>()->interactable; }
    Ref<AudioClip> Click() { return &engine.System<Assets>().Get<AudioClip>("clip", "click"); }

    // The menu scene's manager object and its panels. Nothing has started yet.
    void BuildMenu(int levelCount = 50) {
        manager = Obj("MenuManager");
        prefs = manager->AddComponent<game::playerPreferenceManagerScript>();
        ads = manager->AddComponent<game::AdsManager>();
        GameObject* house = Obj("LocalAds", manager, false);
        GameObject* entries = Obj("Entries", house);
        Obj("TankRush", entries, false);
        Obj("Spare", entries, false);
        ads->close = Obj("Close", house, false);

        GameObject* canvas = Obj("Canvas");
        menu = manager->AddComponent<game::MianmenuUimanager>();
        levels = manager->AddComponent<game::LevelSelection>();
        robots = manager->AddComponent<game::VehicleSelection>();
        menu->levels = levels;
        menu->ClickSound = Click();
        menu->ClickSound_2 = Click();
        // Main, Modes, Levels and Robots are all built active. The first frame has to hide all but
        // Main, which gives the tests something to observe.
        menu->Mainmenu = Obj("Main", canvas);
        menu->ModeSelection = Obj("Modes", canvas);
        // The position in this list is the mode number passed to SelectMode_Hover, so 0 to 3 have
        // a frame and 7 is out of range.
        for (int i = 0; i < 4; ++i) menu->SelectHover.push_back(Obj("Hover" + std::to_string(i), menu->ModeSelection.get()));
        menu->Selectbtn = ButtonObj("Select", menu->ModeSelection.get());
        menu->Exitpanel = Obj("Exit", canvas, false);
        menu->iconad = {Obj("IconAd0", menu->Mainmenu.get()), Obj("IconAd1", menu->Mainmenu.get())};
        menu->rewardevideopanel = Obj("RewardedVideo", canvas, false);

        GameObject* list = Obj("Levels", canvas);
        menu->levelSelection = list;
        levels->ClickSound = Click();
        levels->ClickSound_2 = Click();
        levels->myAudio = Obj("ListAudio", list)->AddComponent<AudioSource>();
        levels->myAudio->playOnAwake = false;
        levels->myAudio->clip = Click();
        for (int page = 0; page < 3; ++page) levels->levelbags.push_back(Obj("Page" + std::to_string(page), list));
        for (int i = 0; i < levelCount; ++i) {
            // Pages split at 20 and 40: index 19 (Level20) is the last on page 0, index 20
            // (Level21) the first on page 1, and everything from index 40 goes to page 2. The
            // default of 50 gives 20, 20 and 10.
            GameObject* page = levels->levelbags[static_cast<std::size_t>(i < 20 ? 0 : i < 40 ? 1 : 2)].get();
            GameObject* b = ButtonObj("Level" + std::to_string(i + 1), page);
            // The three lists run in parallel: entry i of each belongs to the same level, so they
            // must grow together.
            levels->levelBtns.push_back(b);
            levels->BtnText.push_back(Obj("Label", b));
            levels->BtnHover.push_back(Obj("Hover", b));
        }
        levels->Selectbtn = ButtonObj("Play", list);
        levels->leftbtn = ButtonObj("Left", list)->GetComponent<Button>();
        levels->rightbtn = ButtonObj("Right", list)->GetComponent<Button>();
        GameObject* dialog = Obj("Loading", canvas, false);
        // There are two loading dialogs, each with its own bar: this one for a level picked from
        // the list, the other for modes that start without a pick.
        levels->LoadingDailog = &dialog->transform();
        levels->LoadingFiller = Obj("Bar", dialog)->AddComponent<Image>();
        GameObject* freeDialog = Obj("LoadingFree", canvas, false);
        levels->LoadingDailog_freemode = &freeDialog->transform();
        levels->LoadingFiller_freemode = Obj("Bar", freeDialog)->AddComponent<Image>();

        GameObject* store = Obj("Robots", canvas);
        menu->robotSelection = store;
        menu->robotSelectionStore = Obj("Store", canvas);
        menu->characterSelection = Obj("Preview", canvas);
        robots->ClickSound = Click();
        for (int i = 0; i < 4; ++i) {
            robots->vehicles.push_back(Obj("Robot" + std::to_string(i), menu->characterSelection.get(), false));
            robots->robotPowers.push_back(Obj("Powers" + std::to_string(i), store, false));
        }
        robots->vlockImages = Obj("Lock", store, false);
        robots->unlockBtns = ButtonObj("Unlock", store);
        robots->NextBtn = ButtonObj("Next", store);
        // Four robots but three labels: the names start at 1, so entry 0 of the list is Price1.
        for (int i = 1; i <= 3; ++i) robots->UnlockLable.push_back(Obj("Price" + std::to_string(i), store, false));
        robots->unlockDialogue = Obj("Confirm", store, false);
        robots->NoUnlockLevelDialogue = Obj("NotEnough", store, false);
        robots->Coin = {Obj("Coins", store)->AddComponent<Text>(), Obj("Coins2", store)->AddComponent<Text>()};
    }

    Engine engine;
    AdsSdk* sdk = nullptr;
    // These stay null until BuildMenu runs and then point at the menu built last. After another
    // scene load they must not be used until BuildMenu has run again.
    GameObject* manager = nullptr;
    game::playerPreferenceManagerScript* prefs = nullptr;
    game::AdsManager* ads = nullptr;
    game::MianmenuUimanager* menu = nullptr;
    game::LevelSelection* levels = nullptr;
    game::VehicleSelection* robots = nullptr;
};

}  // namespace menustest
