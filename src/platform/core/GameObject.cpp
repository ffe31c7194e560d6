/*
 * Answers questions about an object's place in the scene, finds components by type name and
 * delivers messages to them, while activation and adding components are passed to the engine.
 * Broadcast and upward messages are built on SendMessage and add up its counts.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(this, life()) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) { engine_->SetActive(*this, active); }

bool GameObject::isInScene() const {
    // Only the root's flag is meaningful, so climb to it first; a child's own flag is not
    // consulted.
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->rootInScene_;
}

bool GameObject::isDontDestroyOnLoad() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->dontDestroyOnLoad_;
}

Behaviour* GameObject::AddComponent(const TypeInfo& type) { return engine_->AddComponentTo(*this, type); }

Behaviour* GameObject::GetComponent(const std::string& typeName) const {
    const TypeInfo* wanted = Registry::Instance().Find(typeName);
    for (const auto& c : components_) {
        if (!c->alive()) continue;
        // A registered name also finds derived types; an unregistered one must match exactly.
        if (wanted ? c->type().IsA(*wanted) : c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

int GameObject::SendMessage(const std::string& operation, const Value& arg) {
    int received = 0;
    // An operation may add components and reallocate the list, so the loop walks a copy. The
    // copied pointers rely on a destroyed component staying allocated until the loop ends.
    std::vector<Behaviour*> comps;
    for (const auto& c : components_) comps.push_back(c.get());
    for (Behaviour* b : comps) {
        if (!b->alive()) continue;
        const OpInfo* op = b->type().FindOp(operation);
        if (!op) continue;
        Value converted;
        // Converted per component, since two may declare the same operation with different
        // argument types. A mismatch is logged and not counted.
        if (!ConvertValue(arg, op->arg, converted)) {
            engine_->log().Warning("message " + operation + " to " + Engine::Describe(b) + " needs " +
                                   ArgTypeName(op->arg) + ", got " + ValueToString(arg));
            continue;
        }
        ++received;
        engine_->Guard(b, operation.c_str(), [&] { op->call(*b, converted); });
    }
    return received;
}

int GameObject::BroadcastMessage(const std::string& operation, const Value& arg) {
    int received = SendMessage(operation, arg);
    // Copied because an operation further down may change the list of children.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids)
        if (k->alive()) received += k->gameObject()->BroadcastMessage(operation, arg);
    return received;
}

int GameObject::SendMessageUpwards(const std::string& operation, const Value& arg) {
    int received = 0;
    // The parent is read after the object's operations have run, so reparenting there changes the
    // route upwards.
    for (Transform* t = &transform_; t; t = t->parent()) received += t->gameObject()->SendMessage(operation, arg);
    return received;
}

}  // namespace platform
