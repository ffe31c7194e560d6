/*
 * Turns scene names, build indices and file paths into targets and replaces the running scene with
 * a target's tree. The ordinary requests only check and record: LoadScene parks one target in
 * pending_, LoadSceneAsync queues a builder in background_, and OnEndOfFrame does the building and
 * switching. The Now variants go straight to BuildAndSwitch. Every path ends in Switch, which is
 * reached only with a tree built without faults, so a refused or faulty load leaves the running
 * scene alone.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace platform {

SceneManager::SceneManager(Engine& engine) : engine_(engine) { RegisterTemplateKind(); }

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Current().System<SceneManager>(); }

std::filesystem::path SceneManager::dataDir() const { return engine_.System<Assets>().dataDir(); }

// Rereads build.json only when its path or write time differs from the last read, so its faults
// are logged once per change and not on each call. A missing file gives the same error stamp each
// time and is not reread either. The reference points at build_, which a later call may overwrite.
const BuildList& SceneManager::buildList() {
    const std::filesystem::path file = dataDir() / "scenes" / "build.json";
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    if (!buildRead_ || buildFrom_ != file || stamp != buildStamp_) {
        build_ = ReadBuildList(dataDir());
        buildFrom_ = file;
        buildStamp_ = stamp;
        buildRead_ = true;
        for (const std::string& f : build_.faults) engine_.log().Error(f);
    }
    return build_;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(buildList().scenes.size()); }

std::string SceneManager::Fail(const char* caller, const std::string& what) {
    // The line is kept in lastRefusal_ as well as logged, because the lookups return only nullopt
    // and their callers still have to hand the reason on.
    std::string line = std::string(caller) + ": " + what + "; the running scene stays";
    engine_.log().Error(line);
    lastRefusal_ = line;
    return line;
}

std::optional<SceneManager::Target> SceneManager::ByName(const std::string& name, const char* caller) {
    // Checked before the name becomes part of a path, so it cannot lead out of the scenes folder.
    if (!IsPlainName(name)) {
        Fail(caller, "'" + name + "' is not a scene name");
        return std::nullopt;
    }
    const BuildList& list = buildList();
    Target t{name, list.IndexOf(name), dataDir() / "scenes" / (name + ".json")};
    std::error_code ec;
    // A listed name passes even if its file is absent, which is left to the build to report; an
    // unlisted one needs a file. With ec, a failing file check counts as no file and does not
    // throw.
    if (t.buildIndex < 0 && !std::filesystem::is_regular_file(t.file, ec)) {
        std::string known;
        for (const std::string& s : list.scenes) known += (known.empty() ? "" : ", ") + s;
        Fail(caller, "no scene named '" + name + "' (build list: " + (known.empty() ? "empty" : known) + ")");
        return std::nullopt;
    }
    return t;
}

std::optional<SceneManager::Target> SceneManager::ByIndex(int buildIndex, const char* caller) {
    const BuildList& list = buildList();
    const int count = static_cast<int>(list.scenes.size());
    // With three scenes, 0 to 2 are valid. Asking for the active index plus 1 is refused after
    // scene 2, but from an unlisted scene (-1) it gives 0, the first scene.
    if (buildIndex < 0 || buildIndex >= count) {
        Fail(caller, "build index " + std::to_string(buildIndex) + " is out of range (the build list has " +
                         std::to_string(count) + " scene" + (count == 1 ? "" : "s") + ")");
        return std::nullopt;
    }
    const std::string& name = list.scenes[buildIndex];
    if (name.empty()) {
        Fail(caller, "build index " + std::to_string(buildIndex) + " has no valid entry in scenes/build.json");
        return std::nullopt;
    }
    return Target{name, buildIndex, dataDir() / "scenes" / (name + ".json")};
}

std::optional<SceneManager::Target> SceneManager::ByFile(const std::filesystem::path& file, const char* caller) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Fail(caller, "no scene file " + file.generic_string());
        return std::nullopt;
    }
    Target t{file.stem().string(), -1, file};
    const std::filesystem::path inData = dataDir() / "scenes" / file.filename();
    // The index is looked up only if the path leads to the very file in data/scenes, however it is
    // spelled. A file of the same name elsewhere keeps -1.
    if (std::filesystem::equivalent(file, inData, ec)) t.buildIndex = buildList().IndexOf(t.name);
    return t;
}

// ---- Requests --------------------------------------------------------------------

bool SceneManager::LoadScene(const std::string& name) {
    auto t = ByName(name, "LoadScene");
    // Returning before the assignment leaves an earlier accepted request of this frame in place.
    if (!t) return false;
    pending_ = std::move(t);
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    auto t = ByIndex(buildIndex, "LoadScene");
    if (!t) return false;
    pending_ = std::move(t);
    return true;
}

bool SceneManager::LoadSceneFromFile(const std::filesystem::path& file) {
    auto t = ByFile(file, "LoadScene");
    if (!t) return false;
    pending_ = std::move(t);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return StartBackground(ByName(name, "LoadSceneAsync"), name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return StartBackground(ByIndex(buildIndex, "LoadSceneAsync"), "build index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::StartBackground(const std::optional<Target>& target,
                                                              std::string requested) {
    auto op = std::make_shared<AsyncOperation>();
    // A refused request never enters background_, so its operation must be complete here: nothing
    // would finish it later. lastRefusal_ is fresh, as the lookup ran while the arguments were
    // evaluated.
    if (!target) {
        op->sceneName_ = std::move(requested);
        op->failed_ = true;
        op->done_ = true;
        op->faults_.push_back(lastRefusal_);
        return op;
    }
    op->sceneName_ = target->name;
    auto builder = std::make_unique<SceneBuilder>(engine_, target->file, ShownPath(target->file, dataDir()),
                                                  SceneBuilder::Kind::Scene);
    background_.push_back({op, std::move(builder), *target});
    return op;
}

std::vector<std::string> SceneManager::LoadSceneNow(const std::string& name) {
    auto t = ByName(name, "LoadScene");
    if (!t) return {lastRefusal_};
    // Leaves pending_ and background_ as they are, so a switch requested earlier still happens at
    // the next end of frame.
    return BuildAndSwitch(*t);
}

std::vector<std::string> SceneManager::LoadSceneFileNow(const std::filesystem::path& file) {
    auto t = ByFile(file, "LoadScene");
    if (!t) return {lastRefusal_};
    return BuildAndSwitch(*t);
}

int SceneManager::AddSceneLoaded(SceneLoaded callback) {
    // The id stored and the id returned are the same, since the increment comes last. Ids count up
    // from 1 and are not reused after a removal.
    loadedCallbacks_.emplace_back(nextCallbackId_, std::move(callback));
    return nextCallbackId_++;
}

void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(loadedCallbacks_, [id](const auto& entry) { return entry.first == id; });
}

// ---- The switch ----------------------------------------------------------------------

void SceneManager::OnEndOfFrame() {
    // Background builds move on by their share of this frame.
    for (Background& bg : background_) {
        // A finished build stays queued while its operation withholds activation.
        if (bg.builder->done()) continue;
        bg.builder->Step(objectsPerFrame_);
        // Scaled so that a half-built tree shows half of kReadyProgress; 1 is set only after the
        // switch.
        bg.op->progress_ = bg.builder->progress() * AsyncOperation::kReadyProgress;
        if (bg.builder->done() && !bg.builder->ok()) {
            bg.op->failed_ = true;
            bg.op->done_ = true;
            bg.op->faults_ = bg.builder->faults();
            ReportFailure(bg.target, bg.op->faults_);
        }
    }
    // Erased after the loop, since erasing inside it would invalidate its iterators. The faults
    // were copied to the operation first, because the builder that holds them is destroyed here.
    std::erase_if(background_, [](const Background& bg) { return bg.op->failed_; });

    if (pending_) {
        // Taken out and cleared before the switch, so that a LoadScene call made by a hook or
        // callback during it is kept for the next frame and not wiped.
        const Target target = std::move(*pending_);
        pending_.reset();
        BuildAndSwitch(target);
    }

    // At most one background scene comes in per frame: the earliest ready one.
    for (auto it = background_.begin(); it != background_.end(); ++it) {
        // Earliest means first started among those ready: if A is held back and B is ready, B
        // comes in first.
        if (!it->builder->ok() || !it->op->allowSceneActivation) continue;
        // Moved out and erased before the switch, because a callback may start another background
        // load and reallocate the vector. The iterator is not valid after this, hence the break.
        Background bg = std::move(*it);
        background_.erase(it);
        Switch(bg.builder->TakeRoots(), bg.target);
        bg.op->progress_ = 1.0f;
        bg.op->done_ = true;
        break;
    }
}

std::vector<std::string> SceneManager::BuildAndSwitch(const Target& target) {
    // The whole tree is built while the old scene is still in place; only a clean result goes on
    // to Switch.
    LoadResult result = LoadTree(engine_, target.file, ShownPath(target.file, dataDir()));
    if (!result.ok()) {
        ReportFailure(target, result.faults);
        return result.faults;
    }
    Switch(result.roots, target);
    return {};
}

void SceneManager::ReportFailure(const Target& target, const std::vector<std::string>& faults) {
    for (const std::string& f : faults) engine_.log().Error(f);
    engine_.log().Error("scene '" + target.name + "' not loaded: " + std::to_string(faults.size()) + " fault" +
                        (faults.size() == 1 ? "" : "s") + "; the running scene stays");
}

void SceneManager::Switch(const std::vector<GameObject*>& roots, const Target& target) {
    engine_.ClearScene();
    engine_.EnterScene(roots);
    // Set after EnterScene, so hooks run by it still get the previous scene from GetActiveScene,
    // while the callbacks below get the new one.
    active_ = Scene{target.name, target.buildIndex, target.file};
    engine_.log().Info("scene '" + target.name + "' loaded");
    // A callback may add or remove callbacks: run over a copy.
    const auto callbacks = loadedCallbacks_;
    // Because of the copy, a callback removed during this round still runs in it, and one added
    // waits for the next switch.
    for (const auto& [id, callback] : callbacks) {
        try {
            callback(active_);
        } catch (const std::exception& e) {
            engine_.log().Error("exception in a scene-loaded callback for '" + target.name + "': " + e.what());
        }
    }
}

}  // namespace platform
