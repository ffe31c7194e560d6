#pragma once
// A gameplay HUD reduced to what the level clocks touch: a GameManager and a
// UIManager held inactive (their own start-up is not under test here) and
// made the singletons, the time-out dialog, the call panel and two play
// controls, on a fresh engine and an in-memory saved-progress store.
#include <gtest/gtest.h>

#include <string>

#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "support/GlobalState.h"
#include "support/QuietEngine.h"

namespace clockstest {

using namespace platform;

class ClockTest : public ::testing::Test {
protected:
    ClockTest() {
        Time::SetTimeScale(1);
        AudioListener::SetVolume(1);

        GameObject* managers = engine.CreateGameObject("Managers");
        managers->SetActive(false);
        gm = managers->AddComponent<game::GameManager>();
        ui = managers->AddComponent<game::UIManager>();
        game::GameManager::instance = gm;
        game::UIManager::instance = ui;

        gm->levelfailedsound = Hidden("LevelFailedSound");
        gm->Calling = Hidden("Calling");
        ui->LoseDialouge = Hidden("LoseDialog");
        ui->hidecontrol = {engine.CreateGameObject("Joystick"), engine.CreateGameObject("FireButton")};
    }

    GameObject* Hidden(const std::string& name) {
        GameObject* go = engine.CreateGameObject(name);
        go->SetActive(false);
        return go;
    }
    Text* Label(const std::string& name) { return engine.CreateGameObject(name)->AddComponent<Text>(); }

    bool ControlsShown() const {
        for (const auto& c : ui->hidecontrol)
            if (!c->activeSelf()) return false;
        return true;
    }
    bool ControlsHidden() const {
        for (const auto& c : ui->hidecontrol)
            if (c->activeSelf()) return false;
        return true;
    }

    testsupport::ScopedGlobalState state;
    testsupport::QuietEngine engine;
    game::GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
};

}  // namespace clockstest
