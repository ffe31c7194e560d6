/*
 * Sets up HUD tests in two stages: the constructor fixes the device settings and creates the
 * engine's modules, and Build then creates the objects and connects them. Between the two a test
 * can write saved keys; afterwards it moves time on with Frames or Seconds. The helpers at the end
 * read the outcome from the engine log, the recorded analytics events and the scene roots. The
 * object pointers are null until Build has run.
 */
#pragma once
// The gameplay scene's HUD as the game wires it, built in code: UIManager with
// its dialogs, banners, point texts, control groups and a missile launcher,
// the coin store, the ad manager on an offline device (every interstitial
// request falls back to a house ad and logs its placement), and a GameManager
// holding the level's stats, sounds and spawn points. GameManager and the
// level's LevelStats are never started: the tests play their part by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "level/GameManager.h"
#include "level/LevelStats.h"
#include "common/SavedKeys.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/Settings.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/kits/weapons/MissileLauncher.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "support/GlobalState.h"
#include "support/QuietEngine.h"

namespace uitest {

using namespace platform;
using game::keys::CurrentLevel;
using game::keys::CurrentLevel_OpenWorld;
using game::keys::UnlockedLevels;
using game::keys::UnlockedLevels_OpenWorld;

// The build must define MECHA_SOURCE_DIR as a string; the path then does not depend on the
// directory the tests are run from. As an inline constant it is one object shared by the sources
// that include this header.
inline const std::filesystem::path kUiData = std::filesystem::path(MECHA_SOURCE_DIR) / "tests/level/ui/data";
// 0.02 s, so Frames(50) covers one second.
constexpr float kFrame = 1.0f / 50.0f;

class HudTest : public ::testing::Test {
protected:
    HudTest() {
        // Clears whatever overrides are still set, so the one below is the sole override in force.
        Settings::ResetOverrides();
        // Set before the modules below are created, so none of them can see the device online
        // first.
        Settings::Override("device.internetReachability", "NotReachable");
        engine.System<Assets>().SetDataDir(kUiData);
        // Every module the scene uses exists before the first frame.
        engine.System<SceneManager>();
        engine.System<AdsSdk>();
        engine.System<Analytics>().Initialize(std::filesystem::path{});  // kept in memory only
        engine.System<AudioMixer>();
    }
    // Settings are static and outlive the engine, so without this the offline device would carry
    // over into later tests.
    ~HudTest() override { Settings::ResetOverrides(); }

    // Builds the scene; saved keys the HUD reads before its first frame must
    // be written first. Runs no frame.
    void Build(int pointsToWin = 100) {
        engine.CreateGameObject("Prefs")->AddComponent<game::playerPreferenceManagerScript>();

        GameObject* adsGo = engine.CreateGameObject("Ads");
        ads = adsGo->AddComponent<game::AdsManager>();
        GameObject* localAds = Child(adsGo, "LocalAds", false);
        // The inner call makes Entries and hands it over as the parent, giving
        // LocalAds/Entries/Entry. The first and the last start inactive, so a house ad on show is
        // a change a test can see.
        Child(Child(localAds, "Entries"), "Entry", false);
        ads->localAdsCanvas = localAds;
        ads->close = Child(adsGo, "Close", false);

        // Kept out of the scene, so no start-up code touches the target given to Build.
        GameObject* stats = engine.CreateDetached("Level");
        levelStats = stats->AddComponent<game::LevelStats>();
        levelStats->pointsToWin = pointsToWin;

        enemyTemplate = engine.CreateDetached("EnemyRobot");
        GameObject* gmGo = engine.CreateDetached("GameManager");
        gm = gmGo->AddComponent<game::GameManager>();
        // Set by hand, as this GameManager does not go through its own start-up; code that reaches
        // it through the instance finds this one.
        game::GameManager::instance = gm;
        gm->levelStats = levelStats;
        gm->bars = engine.CreateGameObject("Bars");
        gm->levelcompletesound = Inactive("LevelCompleteSound");
        gm->levelfailedsound = Inactive("LevelFailedSound");
        GameObject* points = engine.CreateGameObject("SpawnPoints");
        // The single spawn point, as EnemyRobot is the single template, so neither the place nor
        // the kind of a spawn depends on chance.
        Child(points, "Point0")->transform().SetPosition({80, 0, 0});
        gm->spawnPoints = &points->transform();
        gm->enemies = {enemyTemplate};
        gm->alwaysActiveEnemies = 3;

        GameObject* hud = engine.CreateGameObject("HUD");
        ui = hud->AddComponent<game::UIManager>();
        ui->playerControls = Child(hud, "PlayerControls");
        ui->missile = {Child(hud, "Launcher")};
        launcher = ui->missile[0]->AddComponent<MissileLauncher>();
        ui->Controls = {Child(hud, "Joystick"), Child(hud, "AttackButtons"), Child(hud, "FormButtons")};
        ui->PauseDialouge = Child(hud, "PauseDialog", false);
        ui->LoadingDialouge = Child(hud, "LoadingDialog", false);
        ui->WinDialouge = Child(hud, "WinDialog", false);
        ui->LoseDialouge = Child(hud, "LoseDialog", false);
        // A child of the win dialog, as is the coin total below, so the dialog has to be created
        // before them.
        ui->Next = Child(ui->WinDialouge.get(), "Next");
        ui->gainedPTS = TextOn(hud, "GainedPTS");
        ui->freemodePTS = TextOn(hud, "FreeModePTS");
        ui->totalPTS = TextOn(hud, "TotalPTS");
        ui->victoryImg = Child(hud, "VictoryBanner", false);
        ui->TaskCompleted = Child(hud, "TaskCompleted", false);
        ui->hidecontrol = {Child(hud, "FireButton"), Child(hud, "MiniMap")};
        ui->totalcoins = TextOn(ui->WinDialouge.get(), "TotalCoins");
        ui->levelcompletehurdle = Child(hud, "LevelCompleteHurdle", false);
        ui->hidecanvas = {Child(hud, "EnemyArrows")};
        GameObject* clickGo = Child(hud, "Click");
        ui->click = clickGo->AddComponent<AudioSource>();
        clickClip = std::make_unique<AudioClip>("click", 1, 22050, std::vector<float>(22050, 0.25f));
        // The fixture owns the clip through clickClip and the HUD merely refers to it, so a test
        // must not reset clickClip while a click may still be played.
        ui->clicksound = clickClip.get();
    }

    void Frames(int n) { engine.RunFrames(n, kFrame); }
    void Seconds(float s) { engine.RunSeconds(s, kFrame); }

    // The parent must not be null. The active flag is applied last, once the object is in its
    // place under the parent.
    GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetParent(&parent->transform(), false);
        go->SetActive(active);
        return go;
    }
    // Makes a root object, unlike Child, so Copies can find it by name.
    GameObject* Inactive(const std::string& name) {
        GameObject* go = engine.CreateGameObject(name);
        go->SetActive(false);
        return go;
    }
    Text* TextOn(GameObject* parent, const std::string& name) { return Child(parent, name)->AddComponent<Text>(); }

    // An empty reference counts as not active. Only the object's own flag is read, so Next reports
    // active even while the win dialog around it is closed.
    static bool Active(const Ref<GameObject>& o) { return o && o->activeSelf(); }

    // Interstitial requests at a placement (the offline ad manager logs each).
    int Interstitials(const std::string& placement) {
        // The text must match the logged line exactly, spaces included. The space at the end
        // closes the placement name, so a placement that merely begins with the same letters is
        // not counted.
        return static_cast<int>(engine.log().Count("Not initialize  :" + placement + " "));
    }
    // Names come back in the order in which the system holds its events, repeats included, so a
    // test can compare sequence and number together.
    std::vector<std::string> AnalyticsNames() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : engine.System<Analytics>().events()) names.push_back(e.name);
        return names;
    }
    // Looks at scene roots with exactly this name; objects under a parent are not counted.
    int Copies(const std::string& name) const {
        int n = 0;
        for (Transform* root : engine.SceneRoots())
            if (root->gameObject()->name == name) ++n;
        return n;
    }

    // Declared before the engine, so it is built first and destroyed last: global state is put
    // back after the engine has shut down.
    testsupport::ScopedGlobalState state;
    testsupport::QuietEngine engine;
    std::unique_ptr<AudioClip> clickClip;
    game::AdsManager* ads = nullptr;
    game::LevelStats* levelStats = nullptr;
    game::GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
    MissileLauncher* launcher = nullptr;
    GameObject* enemyTemplate = nullptr;
};

}  // namespace uitest
