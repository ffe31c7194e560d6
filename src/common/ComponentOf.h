#pragma once
// The component of type T on an object the scene assigned. The menus do not
// test their scene references, but a missing one must not take the game down:
// an unassigned or removed object, or one without a T, throws
// MissingReference naming the object, which the frame loop logs with the
// component and hook that asked.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

template <class T>
T& ComponentOf(const platform::Ref<platform::GameObject>& object) {
    platform::GameObject& go = object.Checked();
    T* found = go.GetComponent<T>();
    if (!found)
        throw platform::MissingReference("no " + platform::DemangledName(typeid(T)) + " on " + go.Path());
    return *found;
}

// Runs `apply` on every element of a scene-assigned list. An element that
// throws MissingReference does not keep the others from their share; the
// faults are thrown together at the end, each named by `field`[index].
template <class E, class F>
void ForEachListed(const std::vector<E>& list, const char* field, F apply) {
    std::string missing;
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            apply(list[i]);
        } catch (const platform::MissingReference& e) {
            missing += (missing.empty() ? "" : "; ") + std::string(field) + "[" + std::to_string(i) + "]: " + e.what();
        }
    }
    if (!missing.empty()) throw platform::MissingReference(missing);
}

}  // namespace game
