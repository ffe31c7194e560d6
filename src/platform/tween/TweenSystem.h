#pragma once
// Runs every tween of an engine in the animation phase of the frame, after
// the animators (see Tween.h for what a tween does).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Behaviour.h"  // brings GameObject in the order it needs
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {

class Engine;

class TweenSystem : public EngineSystem {
public:
    static constexpr int kOrder = 10;

    explicit TweenSystem(Engine& engine) : engine_(engine) {}
    int order() const override { return kOrder; }

    TweenHandle ScaleTo(GameObject* object, const Vector3& scale, float duration);
    TweenHandle RotateTo(GameObject* object, const Vector3& eulerDegrees, float duration, Space space = Space::World);
    TweenHandle MoveTo(GameObject* object, const Vector3& position, float duration, Space space = Space::World);
    TweenHandle Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate);

    void Cancel(TweenId id);
    int CancelAll(GameObject* object);
    bool IsRunning(TweenId id) const;
    int Count(GameObject* object) const;
    std::size_t count() const;

    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;
    void OnSceneCleared() override;

private:
    friend class TweenHandle;
    enum class Property { Scale, LocalRotation, Rotation, LocalPosition, Position, Number };
    struct Call {
        std::function<void()> fn;
        Ref<GameObject> target;  // by name: the object whose components receive it
        bool byName = false;
        std::string operation;
        platform::Value arg;
    };
    struct Active {
        TweenId id = 0;
        Property property = Property::Number;
        Ref<GameObject> object;  // the tweened object, or a value tween's owner
        bool hasObject = false;
        Vector3 goal{0};         // as given
        Vector3 from{0}, to{0};  // fixed at start
        float duration = 0;
        float speed = 0;         // > 0: duration from distance at start
        float delay = 0;
        Ease ease = kDefaultEase;
        LoopType loop = LoopType::None;
        int cycles = 1;          // legs to play; -1 forever
        int legsDone = 0;
        bool ignoreTimeScale = false;
        bool started = false;
        bool forward = true;
        bool dead = false;
        float elapsed = 0;
        std::function<void(float)> onUpdate;
        std::vector<Call> onComplete, onCycle;
    };

    TweenHandle Add(GameObject* object, Property property, const Vector3& goal, float duration);
    static std::string Describe(const Active& t);  // "tween of /Path" for log lines
    Active* Find(TweenId id);
    const Active* Find(TweenId id) const;
    void Begin(Active& t);
    Vector3 Read(const Active& t) const;
    void Apply(Active& t, float eased);
    void Fire(Active& t, std::vector<Call>& calls);
    void Step(Active& t, float dt);

    Engine& engine_;
    TweenId nextId_ = 1;
    std::vector<std::unique_ptr<Active>> tweens_;
    std::vector<std::unique_ptr<Active>> added_;  // made while the tweens run
    bool running_ = false;
};

}  // namespace platform
