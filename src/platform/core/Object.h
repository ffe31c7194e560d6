#pragma once
// Base of everything a Ref can point at: game objects, their transforms and
// their components. Each carries a shared life token that outlives the object,
// so a Ref can always ask "are you still there?" without touching freed memory.
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace platform {

struct LifeToken {
    bool alive = true;
};

// Thrown by dereferencing an empty Ref or one whose target was removed.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    explicit Object(std::shared_ptr<LifeToken> shared) : life_(std::move(shared)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& life() const { return life_; }
    bool alive() const { return life_->alive; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
    friend class Engine;
};

// Maps objects of a template to their copies (objects, transforms, components).
using RefRemap = std::unordered_map<const Object*, Object*>;

}  // namespace platform
