// The first frame of a level with the real GameManager: its before-first-frame
// steps run before UIManager's, so the HUD opens with the coin balance in the
// points text, the level's target beside it, and the bars GameManager showed
// hidden again.
#include "HudRig.h"
#include "level/TimerUI.h"
#include "platform/ui/Image.h"

using namespace uitest;

namespace {

class StartOrderTest : public HudTest {
protected:
    GameObject* Under(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* go = engine.CreateDetached(name);
        go->transform().SetParent(&parent->transform(), false);
        go->SetActive(active);
        return go;
    }

    // The whole scene is assembled outside the running scene and enters at
    // once, so every component is created with its fields in place.
    void BuildLevel() {
        GameObject* root = engine.CreateDetached("GamePlay");
        // The HUD comes first in the tree: only the type priorities put
        // GameManager's first frame ahead of it.
        GameObject* hud = Under(root, "HUD");
        ui = hud->AddComponent<game::UIManager>();
        ui->playerControls = Under(hud, "PlayerControls", false);
        ui->gainedPTS = Under(hud, "GainedPTS")->AddComponent<Text>();
        ui->freemodePTS = Under(hud, "FreeModePTS")->AddComponent<Text>();
        ui->totalPTS = Under(hud, "TotalPTS")->AddComponent<Text>();
        Under(root, "Prefs")->AddComponent<game::playerPreferenceManagerScript>();
        GameObject* adsGo = Under(root, "Ads");
        auto* adsManager = adsGo->AddComponent<game::AdsManager>();
        adsManager->localAdsCanvas = Under(adsGo, "LocalAds", false);
        adsManager->close = Under(adsGo, "Close", false);

        GameObject* timerGo = Under(root, "Timer");
        auto* timer = timerGo->AddComponent<game::TimerUI>();
        timer->timertxt = Under(timerGo, "Clock")->AddComponent<Text>();
        timer->timerleftpanel = Under(timerGo, "Warning");
        timer->timelefttxt = Under(timerGo, "WarningText")->AddComponent<Text>();

        GameObject* gmGo = Under(root, "GameManager");
        gm = gmGo->AddComponent<game::GameManager>();
        gm->canvas = {Under(root, "RobotCanvas"), Under(root, "AlwaysCanvas"), Under(root, "SharedCanvas")};
        gm->generalUI = &Under(root, "GeneralUI")->transform();
        gm->bars = Under(root, "Bars", false);
        gm->car_Canvas = Under(root, "CarCanvas");
        gm->car_Camera = Under(root, "CarCamera");
        gm->robotPlayer = Under(root, "RobotPlayer", false);
        gm->Heliplayer = Under(root, "Heli", false);
        gm->carPlayer = Under(root, "Car", false);
        gm->dinoPlayer = Under(root, "Dino", false);
        gm->mainCamera = Under(root, "MainCamera", false);
        GameObject* levels = Under(root, "Levels", false);
        auto* stats = Under(levels, "Level0", false)->AddComponent<game::LevelStats>();
        stats->pointsToWin = 250;
        stats->time = 120;
        gm->Levels = levels;
        gm->healthbar = Under(root, "HealthBar")->AddComponent<Image>();
        gm->playerHealth = 100;
        gm->levelnotext = Under(root, "LevelNo")->AddComponent<Text>();
        gm->levelbar = Under(root, "LevelBar", false);
        gm->playerPosition = Under(root, "Starts");
        Under(gm->playerPosition.get(), "Start0");

        engine.EnterScene(root);
    }
};

TEST_F(StartOrderTest, TheHudOpensWithTheCoinBalanceAndTheBarsHidden) {
    Prefs::SetInt(game::keys::totalGolds, 500);
    Prefs::SetInt(game::keys::VehicleIndex, 2);
    BuildLevel();
    Frames(1);
    ASSERT_EQ(game::GameManager::instance.get(), gm);
    ASSERT_EQ(game::UIManager::instance.get(), ui);
    EXPECT_EQ(ui->gainedPTS->text, "500");
    EXPECT_EQ(ui->freemodePTS->text, "0");
    EXPECT_EQ(ui->totalPTS->text, "250");
    EXPECT_FALSE(gm->bars->activeSelf());
    EXPECT_TRUE(ui->playerControls->activeSelf());
    EXPECT_EQ(ui->vIndex, 2);
    EXPECT_EQ(ui->mode, 0);

    ui->AddToReward(10);
    EXPECT_EQ(ui->gainedPTS->text, "10");
    EXPECT_EQ(Prefs::GetInt(game::keys::totalGolds), 510);
}

}  // namespace
