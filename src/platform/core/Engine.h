#pragma once
// The engine: owns every game object, runs the frame in its fixed order and
// holds the clock, the random generator, the log and the scheduler.
//
// The frame (Step):
//   1. input events            2. fixed steps: FixedUpdate, physics, contacts, fixed-step routines
//   3. Start for new components 4. Update
//   5. due delayed calls, then waiting routines
//   6. animation and tweens     7. LateUpdate
//   8. removals, then a pending scene switch
//   9. render
//
// Game code reaches the running engine through Engine::Current() and the
// static helpers (Time, Instantiate, Destroy, ...).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Workers.h"

namespace platform {

struct EngineConfig {
    std::uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    bool echoLog = true;
    // Threads that help the main thread through the physics step (beyond
    // it); negative: as many as suit the machine (Workers). The game's
    // results are the same for any number.
    int workerThreads = -1;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code runs in: the most recently created one still alive
    // (while an engine is being destroyed, that engine). Throws
    // std::logic_error when none is.
    static Engine& Current() {
        if (!current_) [[unlikely]]
            NoEngine();
        return *current_;
    }
    static bool HasCurrent() { return current_ != nullptr; }

    // ---- Objects -------------------------------------------------------
    // A new active object at the root of the running scene.
    GameObject* CreateGameObject(const std::string& name);
    // A new root object outside the scene: never active in the hierarchy until
    // EnterScene. Templates and trees under construction live here.
    GameObject* CreateDetached(const std::string& name);
    // Puts a detached root into the running scene (Awake/OnEnable run now).
    void EnterScene(GameObject* root);
    // Puts many detached roots into the scene, in their order, as EnterScene
    // of each in turn would (linear in their number: a scene load).
    void EnterScene(const std::vector<GameObject*>& roots);

    // Deep copy of an object tree with its components' registered fields;
    // references inside the copy point at the copy's own objects.
    GameObject* Instantiate(const GameObject& original);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);

    // Removes an object (with its children) or a component at the end of the
    // frame, or after `delay` seconds of scaled time.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Behaviour* component, float delay = 0);
    // Removes at once, running OnDisable and OnDestroy. For engine modules.
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    // Removes every scene root not kept across loads, at once.
    void ClearScene();

    // Look-ups among objects of the running scene.
    GameObject* Find(const std::string& nameOrPath) const;   // active objects only
    GameObject* FindByPath(const std::string& path) const;   // "/Root/Child", inactive too
    GameObject* FindWithTag(const std::string& tag) const;   // active only
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* r : sceneRoots_)
            if (T* t = r->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* r : sceneRoots_)
            for (T* t : r->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    const std::vector<Transform*>& SceneRoots() const { return sceneRoots_; }
    std::vector<Transform*>& RootTransforms(bool inScene) { return inScene ? sceneRoots_ : detachedRoots_; }
    std::size_t objectCount() const { return objects_.size(); }

    // ---- The frame -----------------------------------------------------
    // Runs one frame of `realDeltaTime` seconds.
    void Step(float realDeltaTime);
    void RunFrames(int frames, float realDeltaTime);
    void RunSeconds(float seconds, float realDeltaTime);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Scheduler& scheduler() { return scheduler_; }
    Workers& workers() { return workers_; }
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : v; }
    void RequestQuit() { quitRequested_ = true; }
    // The application went to the background (`paused`) or came back: calls
    // the operation "OnApplicationPause" with `paused` on every enabled
    // component of every active object of the scene that has it. Returns how
    // many were called.
    int SendApplicationPause(bool paused);
    bool quitRequested() const { return quitRequested_; }

    // The engine module of type T, created on first use as T(Engine&).
    template <class T>
    T& System() {
        auto it = systems_.find(typeid(T));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSystem(typeid(T), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Runs `fn`, logging (not propagating) what it throws, naming the hook.
    template <class F>
    bool Guard(const Behaviour* b, const char* hook, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ReportHookError(b, hook, e.what());
        } catch (...) {
            ReportHookError(b, hook, "unknown exception");
        }
        return false;
    }
    void ReportHookError(const Behaviour* b, const char* hook, const std::string& what);
    static std::string Describe(const Behaviour* b);

private:
    static Engine* current_;
    static void RefreshCurrent();
    [[noreturn]] static void NoEngine();
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct HookEntry {
        int priority;
        std::uint64_t seq;
        Behaviour* b;
        // Run order: type priority, then creation order.
        friend bool operator<(const HookEntry& x, const HookEntry& y) {
            return x.priority != y.priority ? x.priority < y.priority : x.seq < y.seq;
        }
    };
    struct HookList {
        std::vector<HookEntry> items;
        std::vector<HookEntry> pending;
        std::size_t holes = 0;
        bool iterating = false;
    };
    enum class Hook { Update, FixedUpdate, LateUpdate };

    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    std::vector<EngineSystem*> Systems() const;
    GameObject* NewObject(const std::string& name, bool inScene);
    Behaviour* AddComponentTo(GameObject& go, const TypeInfo& type);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Behaviour& b, bool enabled);
    void Reparent(GameObject* go, GameObject* parent, bool worldPositionStays);
    void Refresh(GameObject& go);
    void ActivateComponent(Behaviour& b);
    void DeactivateComponent(Behaviour& b);
    void List(Behaviour& b);
    void Unlist(Behaviour& b);
    static void ListAdd(HookList& list, Behaviour& b);
    static void ListRemove(HookList& list, Behaviour& b);
    void RunHook(HookList& list, Hook hook);
    void RunStarts();
    void ProcessRemovals();
    template <class T>
    bool DeferDestroy(T* target, float delay);
    void DestroyNow(GameObject& go);
    void RemoveTrees(const std::vector<GameObject*>& roots);
    void DestroyComponentNow(Behaviour& b);
    void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
    GameObject* CopyDetached(const GameObject& original);
    void AttachDetached(GameObject* root, Transform* parent);
    GameObject* CloneTree(const GameObject& src, RefRemap& remap, std::vector<std::pair<Behaviour*, const Behaviour*>>& pairs);

    TimeState time_;
    Random random_;
    Log log_;
    Scheduler scheduler_;
    Workers workers_;
    float listenerVolume_ = 1.0f;
    bool quitRequested_ = false;
    double fixedAccumulator_ = 0;
    std::uint64_t nextSeq_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> sceneRoots_;
    std::vector<Transform*> detachedRoots_;

    HookList updates_, fixedUpdates_, lateUpdates_;
    std::vector<std::pair<Behaviour*, std::shared_ptr<LifeToken>>> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Behaviour>> destroyComponents_;

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;

    bool tearingDown_ = false;
};

// Game-code spellings of the common engine calls.
inline GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}
inline GameObject* Instantiate(const GameObject& original) { return Engine::Current().Instantiate(original); }
inline void Destroy(GameObject* object, float delay = 0) { Engine::Current().Destroy(object, delay); }
inline void Destroy(Behaviour* component, float delay = 0) { Engine::Current().Destroy(component, delay); }
inline void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace platform
