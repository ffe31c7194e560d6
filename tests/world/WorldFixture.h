/*
 * Gives scene tests a complete engine and small helpers to drive it. The constructor installs the
 * in-memory store and the systems; Play then writes the menu choices, loads the scene and steps
 * once, after which tests advance time with Seconds, Frames or Until and look objects up by path.
 * The preferences must be written before the load, because the scene reads its mode and level from
 * them. Prefs and Settings are process-wide, so they are set anew for each test.
 */
#pragma once
// The shipped gameplay scene, loaded by the scene manager from data/ the way
// the game loads it, on an engine stepped headless. Saved progress is an
// in-memory store; the nav-mesh cache is a scratch folder shared by the tests
// of one run (its files are written atomically, so parallel tests may share).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "level/GameManager.h"
#include "common/SavedKeys.h"
#include "level/UIManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/kits/Settings.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace worldtest {

using namespace platform;

inline const std::filesystem::path kData = std::filesystem::path(MECHA_SOURCE_DIR) / "data";

inline std::filesystem::path ScratchNavCache() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mecha-world-test-navcache";
    std::filesystem::create_directories(dir);
    return dir;
}

class World : public ::testing::Test {
protected:
    // The device is declared offline so that no result depends on the network. The data folder is
    // set before the scene manager is brought up, and the nav-mesh cache folder before any test
    // builds a mesh.
    explicit World(float frame = 1.0f / 30.0f) : frame(frame), engine(EngineConfig{.echoLog = false}) {
        Prefs::Use(std::make_shared<MemoryPrefsStore>());
        Settings::ResetOverrides();
        Settings::Override("device.internetReachability", "NotReachable");
        engine.System<Assets>().SetDataDir(kData);
        engine.System<SceneManager>();
        engine.System<AdsSdk>();
        engine.System<Analytics>().Initialize(std::filesystem::path{});
        engine.System<AudioMixer>();
        engine.System<PhysicsWorld>();
        engine.System<NavMeshSystem>().SetCacheDir(ScratchNavCache());
    }
    // The scene is emptied while the engine's systems and the store still exist, so objects can
    // use them as they are torn down. Only then are the overrides dropped, so the next test does
    // not inherit them.
    ~World() override {
        engine.ClearScene();
        Settings::ResetOverrides();
    }

    // The saved choices of the menus, then the gameplay scene and its first frame.
    void Play(int mode, int level, int task = 0) {
        Prefs::SetInt(game::keys::mode, mode);
        Prefs::SetInt(game::keys::CurrentLevel, level);
        Prefs::SetInt(game::keys::CurrentLevel_OpenWorld, task);
        const std::vector<std::string> faults = engine.System<SceneManager>().LoadSceneNow("GamePlay");
        // A failed ASSERT returns from Play only; the calling test goes on. The first fault is
        // read only on failure, when the list cannot be empty.
        ASSERT_TRUE(faults.empty()) << faults.front();
        engine.Step(frame);
    }

    void Seconds(float s) { engine.RunSeconds(s, frame); }
    void Frames(int n) { engine.RunFrames(n, frame); }
    template <class F>
    bool Until(F done, float limit) {
        // The condition is tested before each step, so one that already holds costs no time, and
        // once more at the end. `done` may therefore run again after it was true and must not
        // depend on being called once.
        for (float t = 0; t < limit && !done(); t += frame) engine.Step(frame);
        return done();
    }

    // A missing path is recorded as a failure without stopping the test, and null is returned, so
    // Shown and Children check the result before using it.
    GameObject* At(const std::string& path) {
        GameObject* go = engine.FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    bool Shown(const std::string& path) {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    void Press(const std::string& path) { At(path)->GetComponent<Button>()->Press(); }

    std::string HookFailures() {
        std::string out;
        // Looks for exceptions that the engine caught in object hooks and logged. An empty string
        // means none were found, so a test can compare the result with "" and have the offending
        // lines printed.
        for (const LogLine& line : engine.log().Lines())
            if (line.text.find("exception in") != std::string::npos) out += line.text + "\n";
        return out;
    }
    std::vector<Transform*> Children(const std::string& path) {
        std::vector<Transform*> out;
        if (GameObject* go = At(path))
            for (int i = 0; i < go->transform().childCount(); ++i) out.push_back(go->transform().GetChild(i));
        return out;
    }

    // Seconds per step, shared by all the helpers that advance time; 1/30 unless a derived fixture
    // passes another value.
    float frame;
    Engine engine;
};

}  // namespace worldtest
