#pragma once
// A game object: a name, a tag, a layer, an active flag, a transform and an
// ordered list of components. Objects are created and removed through the
// engine; "active in hierarchy" means active itself with every parent active
// and part of the running scene (templates never are).
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"

namespace platform {

class Behaviour;
class Engine;
struct TypeInfo;

class GameObject final : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool isInScene() const;
    bool isDontDestroyOnLoad() const;

    // Components.
    template <class T>
    T* AddComponent();
    Behaviour* AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c->alive())
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->alive())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && isInScene()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }
    Behaviour* GetComponent(const std::string& typeName) const;

    // Calls the named operation on every component of this object that has
    // it. Returns how many received it.
    int SendMessage(const std::string& operation, const Value& arg = {});
    // The same on this object and all its descendants.
    int BroadcastMessage(const std::string& operation, const Value& arg = {});
    // The same on this object and each parent.
    int SendMessageUpwards(const std::string& operation, const Value& arg = {});

    std::string Path() const { return transform_.Path(); }

private:
    friend class Engine;
    GameObject(Engine& engine, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && isInScene()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool rootInScene_ = false;  // meaningful for roots: part of the running scene
    bool dontDestroyOnLoad_ = false;
    bool destroying_ = false;
    std::size_t index_ = 0;  // slot in the engine's object table
};

}  // namespace platform

namespace platform {
template <class T>
T* Behaviour::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

namespace detail {
using CreateFn = std::unique_ptr<Behaviour> (*)();
// The registry's description of `type`; a type that never registered gets an
// empty one made with `create` (null when the type cannot be made by itself).
// Declared here so that adding a component does not pull the registry and the
// JSON library into every file that includes a component header.
const TypeInfo& TypeFor(const std::type_info& type, CreateFn create);
template <class T>
CreateFn CreatorOf() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        return [] { return std::unique_ptr<Behaviour>(new T()); };
    else
        return nullptr;
}
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Behaviour, T>, "components derive from Behaviour");
    return static_cast<T*>(AddComponent(detail::TypeFor(typeid(T), detail::CreatorOf<T>())));
}
}  // namespace platform
