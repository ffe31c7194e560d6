#pragma once
// Base of every component. A component overrides the hooks it needs; the
// engine calls them at fixed moments of the frame (see docs/architecture.md):
//
//   Awake       once, when its object is first active in the hierarchy
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first Update or FixedUpdate
//   Update, FixedUpdate, LateUpdate   every frame / fixed step
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   once, on removal (only if it was awoken)
//
// A hook that throws is logged with object, component and hook, and the frame
// goes on with the next component.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace platform {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct TypeInfo;

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { missingHooks_ |= kUpdate; }
    virtual void FixedUpdate() { missingHooks_ |= kFixedUpdate; }
    virtual void LateUpdate() { missingHooks_ |= kLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contact hooks: `other` is the touched collider; see the physics module.
    virtual void OnTriggerEnter(Collider& other) { missingContacts_ |= Bit(ContactHook::TriggerEnter); }
    virtual void OnTriggerStay(Collider& other) { missingContacts_ |= Bit(ContactHook::TriggerStay); }
    virtual void OnTriggerExit(Collider& other) { missingContacts_ |= Bit(ContactHook::TriggerExit); }
    virtual void OnCollisionEnter(const Collision& collision) { missingContacts_ |= Bit(ContactHook::CollisionEnter); }
    virtual void OnCollisionStay(const Collision& collision) { missingContacts_ |= Bit(ContactHook::CollisionStay); }
    virtual void OnCollisionExit(const Collision& collision) { missingContacts_ |= Bit(ContactHook::CollisionExit); }
    // A particle of a ParticleSystem on this object hit `other` (once per
    // particle hit; see render/ParticleSystem.h).
    virtual void OnParticleCollision(GameObject& other) { missingContacts_ |= Bit(ContactHook::ParticleCollision); }
    enum class ContactHook : std::uint8_t {
        TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit, ParticleCollision
    };
    // False once a call found the hook not overridden: the physics module then
    // skips the component (and the work of preparing the call).
    bool handlesContact(ContactHook hook) const { return !(missingContacts_ & Bit(hook)); }
    // Called by the animator after it advanced; a component that overrides it
    // takes over root motion (the animator then leaves the transform alone).
    virtual void OnAnimatorMove() { missingHooks_ |= kAnimatorMove; }
    // False once OnAnimatorMove was found not overridden.
    bool handlesAnimatorMove() const { return !(missingHooks_ & kAnimatorMove); }

    // Delayed calls of this component's operations by name (scaled time).
    void Invoke(const std::string& name, float delay);
    void InvokeRepeating(const std::string& name, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

    // Timed routines, stopped when this object is deactivated or removed.
    RoutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls one of this component's registered operations by name. Returns
    // false (and logs) when there is no such operation or the argument does
    // not fit its type.
    bool CallOperation(const std::string& name, const Value& arg = {});

    // Conveniences that read like game code.
    template <class T>
    T* GetComponent() const;
    bool CompareTag(const std::string& tag) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;
    static constexpr std::uint8_t kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAnimatorMove = 8;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint64_t seq_ = 0;        // creation order
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;            // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    std::uint8_t missingHooks_ = 0;  // hooks found not overridden
    std::uint8_t missingContacts_ = 0;
    static constexpr std::uint8_t Bit(ContactHook h) { return static_cast<std::uint8_t>(1u << static_cast<int>(h)); }
    std::uint8_t listed_ = 0;        // hook lists it is in
    int routineCount_ = 0;
};

}  // namespace platform

// Behaviour and GameObject need each other; GameObject.h completes both.
#include "platform/core/GameObject.h"
