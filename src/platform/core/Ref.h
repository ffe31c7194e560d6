#pragma once
// Ref<T>: a weak handle to an object, transform or component. It tests false
// once its target is removed; dereferencing it then throws MissingReference,
// which the frame loop catches and logs. Comparing a dead Ref with nullptr
// yields true, as game code expects of a destroyed object.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace platform {

std::string DemangledName(const std::type_info& type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.get()), life_(ptr_ ? other.token() : nullptr) {}

    // The target, or nullptr when empty or removed.
    T* get() const { return (ptr_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    T& Checked() const {
        if (!get()) {
            throw MissingReference(std::string(ptr_ ? "removed " : "unassigned ") +
                                   DemangledName(typeid(T)) + " reference dereferenced");
        }
        return *ptr_;
    }

    // The raw pointer even after removal: only for identity comparisons.
    const T* identity() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return life_; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace platform
