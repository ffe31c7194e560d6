#pragma once
// Scene switching. A load replaces the running scene whole: at the end of the
// frame (phase 8) every root not kept by DontDestroyOnLoad is removed and the
// new scene's roots enter, Awake and OnEnable running in tree order. A scene
// with faults never replaces the running one: its faults are logged and the
// running scene stays.
//
//     SceneManager::Current().LoadScene("GamePlay");
//     SceneManager::Current().LoadScene(SceneManager::Current().GetActiveScene().buildIndex + 1);
//     auto load = SceneManager::Current().LoadSceneAsync("GamePlay");
//
// Scenes are named by their file, data/scenes/NAME.json; their build index is
// their place in data/scenes/build.json. A scene file missing from the build
// list loads by name too, with build index -1.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/BuildList.h"

namespace platform {

class Engine;
class GameObject;
class SceneBuilder;

struct Scene {
    std::string name;
    int buildIndex = -1;
    std::filesystem::path path;
    bool IsValid() const { return !name.empty(); }
};

class SceneManager final : public EngineSystem {
public:
    // Objects a background load builds per frame unless told otherwise.
    static constexpr int kDefaultObjectsPerFrame = 200;

    explicit SceneManager(Engine& engine);
    ~SceneManager() override;

    // The scene manager of the running engine.
    static SceneManager& Current();

    // Requests a switch at the end of this frame; the last request of a frame
    // wins. An unknown name or index logs an error and changes nothing
    // (returns false).
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    // A scene file anywhere (tools, the automation interface).
    bool LoadSceneFromFile(const std::filesystem::path& file);

    // Starts a background load; never null. An unknown scene gives an
    // operation that is done and failed at once.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // Loads and switches at once, outside the frame: for the application's
    // start and for tools, never from a component hook. Returns the faults
    // (empty on success).
    std::vector<std::string> LoadSceneNow(const std::string& name);
    std::vector<std::string> LoadSceneFileNow(const std::filesystem::path& file);

    // The running scene (no name and index -1 before the first load).
    const Scene& GetActiveScene() const { return active_; }
    int sceneCountInBuildSettings();
    const BuildList& buildList();

    // Called after each switch, once the new scene's Awake and OnEnable ran.
    using SceneLoaded = std::function<void(const Scene&)>;
    int AddSceneLoaded(SceneLoaded callback);
    void RemoveSceneLoaded(int id);

    void SetObjectsPerFrame(int objects) { objectsPerFrame_ = objects < 1 ? 1 : objects; }
    bool isSwitchPending() const { return pending_.has_value(); }

    int order() const override { return 1000; }  // after other systems' end-of-frame work
    void OnEndOfFrame() override;

private:
    struct Target {
        std::string name;
        int buildIndex = -1;
        std::filesystem::path file;
    };
    struct Background {
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<SceneBuilder> builder;
        Target target;
    };

    std::filesystem::path dataDir() const;
    std::optional<Target> ByName(const std::string& name, const char* caller);
    std::optional<Target> ByIndex(int buildIndex, const char* caller);
    std::optional<Target> ByFile(const std::filesystem::path& file, const char* caller);
    std::shared_ptr<AsyncOperation> StartBackground(const std::optional<Target>& target, std::string requested);
    std::vector<std::string> BuildAndSwitch(const Target& target);
    void Switch(const std::vector<GameObject*>& roots, const Target& target);
    void ReportFailure(const Target& target, const std::vector<std::string>& faults);
    std::string Fail(const char* caller, const std::string& what);

    Engine& engine_;
    Scene active_;
    std::optional<Target> pending_;
    std::vector<Background> background_;
    std::vector<std::pair<int, SceneLoaded>> loadedCallbacks_;
    int nextCallbackId_ = 1;
    int objectsPerFrame_ = kDefaultObjectsPerFrame;
    std::string lastRefusal_;  // why the latest request named no scene

    BuildList build_;
    std::filesystem::path buildFrom_;
    std::filesystem::file_time_type buildStamp_{};
    bool buildRead_ = false;
};

}  // namespace platform
