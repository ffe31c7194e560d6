#pragma once
// A settings menu as the game wires one (tests/menus/data/scenes/SettingsMenu.json),
// on a fresh in-memory saved-progress store.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/QualitySettings.h"
#include "platform/kits/Settings.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/EventSystem.h"

namespace menustest {

using namespace platform;

inline const std::filesystem::path kMenuData = std::filesystem::path(MECHA_SOURCE_DIR) / "tests/menus/data";
constexpr float kFrame = 1.0f / 60.0f;

class MenuTest : public ::testing::Test {
protected:
    MenuTest() : engine(EngineConfig{.echoLog = false}) {
        Prefs::Use(nullptr);
        Settings::ResetOverrides();
        QualitySettings::Reset();
        engine.System<Assets>().SetDataDir(kMenuData);
        // Every engine module the menu uses exists before the first frame: the
        // frame walks the module list, which must not grow under it.
        engine.System<InputSystem>();
        engine.System<EventSystem>().readDevices = false;
        engine.System<AudioMixer>();
    }
    ~MenuTest() override { QualitySettings::Reset(); }

    // Loads the menu; its objects are created (Awake) but have not started.
    void LoadMenu() {
        const auto faults = engine.System<SceneManager>().LoadSceneFileNow(kMenuData / "scenes/SettingsMenu.json");
        ASSERT_TRUE(faults.empty()) << faults.front();
    }

    GameObject& At(const std::string& path) {
        GameObject* go = engine.FindByPath(path);
        if (!go) throw std::runtime_error("no object at " + path);
        return *go;
    }
    template <class T>
    T& At(const std::string& path) {
        T* t = At(path).GetComponent<T>();
        if (!t) throw std::runtime_error("no such component on " + path);
        return *t;
    }
    AudioSource& Source(const std::string& path) { return At<AudioSource>(path); }

    bool Logged(const std::string& fragment) { return engine.log().Contains(fragment); }

    Engine engine;
};

}  // namespace menustest
