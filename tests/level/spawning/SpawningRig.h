#pragma once
// A gameplay scene reduced to what the spawners reach: a GameManager in the
// scene whose level start-up is switched off (its component is disabled, so
// only its creation step runs), the open-world enemy templates by id, and the
// HUD singletons the alternate level driver writes to. Templates live outside
// the scene; spawned copies are the scene roots named "...(Clone)".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "level/GameManager.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/core/Engine.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameplayWorld.h"
#include "support/GlobalState.h"
#include "support/QuietEngine.h"

namespace spawntest {

using namespace platform;
using game::GameManager;

constexpr float kFrame = 0.02f;
// Open-world template ids 0 to 8.
inline const char* const kKinds[] = {"Type1", "Type2", "Type3", "Droid", "Boss1", "Boss2", "Boss3", "Boss4", "Dragon"};

class SpawningRig : public ::testing::Test {
protected:
    SpawningRig() {
        world.Ads();
        world.Timer();
        ui = &world.Ui();
        ui->playerControls = Offstage("PlayerControls");
        ui->playerControls->SetActive(false);
        world.Statistics();

        GameObject* gmObject = Offstage("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        gm->SetEnabled(false);
        for (const char* form : {"RobotPlayer", "Heli", "Car", "Dino"}) {
            GameObject* go = Offstage(form);
            go->transform().SetParent(&gmObject->transform(), false);
            forms.push_back(go);
        }
        gm->robotPlayer = forms[0];
        gm->Heliplayer = forms[1];
        gm->carPlayer = forms[2];
        gm->dinoPlayer = forms[3];
        gm->mainCamera = Child("MainCamera", gmObject, false);
        for (int i = 0; i < 3; ++i) gm->canvas.push_back(Child("Canvas" + std::to_string(i), gmObject, false));
        gm->levelnotext = Offstage("LevelNo")->AddComponent<Text>();
        gm->healthbar = Offstage("HealthBar")->AddComponent<Image>();
        gm->healthbar->SetFillAmount(0.25f);
        gm->miniMapView = Offstage("MiniMap")->AddComponent<MiniMap>();
        gm->playerHealth = 400;
        for (const char* kind : kKinds) gm->Enemies_OpenWorld.push_back(Offstage(kind));
    }
    ~SpawningRig() override { engine.ClearScene(); }

    // Puts the GameManager into the scene (its creation step runs).
    void EnterGameManager() { engine.EnterScene(gm->gameObject()); }

    GameObject* Offstage(const std::string& name) { return world.Offstage(name); }
    GameObject* Child(const std::string& name, GameObject* parent, bool active = true) {
        return world.Child(name, parent, active);
    }
    GameObject* Point(const std::string& name, GameObject* parent, const Vector3& at, float yaw = 0) {
        GameObject* go = Child(name, parent);
        go->transform().SetLocalPosition(at);
        go->transform().SetLocalEulerAngles({0, yaw, 0});
        return go;
    }

    // Spawned copies in the scene, in spawn order.
    std::vector<GameObject*> Spawned() const {
        std::vector<GameObject*> out;
        for (Transform* root : engine.SceneRoots()) {
            const std::string& n = root->gameObject()->name;
            if (n.size() > 7 && n.ends_with("(Clone)")) out.push_back(root->gameObject());
        }
        return out;
    }
    std::vector<std::string> SpawnedNames() const {
        std::vector<std::string> out;
        for (GameObject* go : Spawned()) out.push_back(go->name);
        return out;
    }
    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }

    testsupport::ScopedGlobalState state;
    testsupport::QuietEngine engine{7};
    testsupport::GameplayWorld world{engine};
    GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
    std::vector<GameObject*> forms;
};

}  // namespace spawntest
