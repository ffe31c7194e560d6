#pragma once
// What the enemies' deaths and shots share: running the steps of a death so
// that one badly wired step cannot swallow the rest, spawning effects from
// templates, reading the player's form in play, and the kill reports.
//
// A death runs its steps through a StepLog. A step that fails (a template left
// unset, a list shorter than the index drawn, an object without the child it
// needs) is written to the log once per component and step, and the later
// steps still run: the kill is paid, counted and the body removed even when an
// effect is missing.
#include <exception>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game::kill {

using platform::GameObject;
using platform::Quaternion;
using platform::Ref;
using platform::Vector3;

inline const Quaternion kNoRotation{1, 0, 0, 0};

class StepLog {
public:
    // Runs `step`; a failure is logged once for this `what` and swallowed.
    template <class F>
    void Run(const platform::Behaviour& owner, const char* what, F&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            Report(owner, what, e.what());
        }
    }
    // Logs `message` once for this `what` (a short list in scene data).
    void Warn(const platform::Behaviour& owner, const char* what, const std::string& message);

private:
    void Report(const platform::Behaviour& owner, const char* what, const std::string& message);
    std::vector<std::string> reported_;
};

// A copy of `original` at the pose; throws MissingReference when it is unset.
GameObject* Spawn(const Ref<GameObject>& original, const Vector3& position, const Quaternion& rotation);
// The same, removed again after `lifetime` seconds.
GameObject* SpawnFor(const Ref<GameObject>& original, const Vector3& position, const Quaternion& rotation,
                     float lifetime);

[[noreturn]] void ThrowShort(const char* field, int index, std::size_t size);

// Element `index` of a scene list; throws MissingReference naming `field` and
// the list's length when there is no such element.
template <class T>
const T& Element(const std::vector<T>& list, int index, const char* field) {
    if (index < 0 || index >= static_cast<int>(list.size())) ThrowShort(field, index, list.size());
    return list[static_cast<std::size_t>(index)];
}

// Child `index` of `t`; throws MissingReference when it has no such child.
platform::Transform& Child(platform::Transform& t, int index);

// The player's form in play, or null when there is none this frame (no game
// manager, no form, or the form was removed, as the car's wreck is).
GameObject* ActivePlayer();

// ---- Kill reports -------------------------------------------------------------
// Points and coins through the HUD manager.
void Pay(int points);
// Points and coins, and a replacement enemy robot later (classic and free mode).
void PayAndReplace(int points, int spawnIndex);
// A kill toward the open-world task's objective, and the HUD's kill counter.
void CountKill();
// A robot voice line.
void VoiceLine();
// Takes the object's mini-map marker off the maps; throws when it has none.
void RemoveMarker(GameObject& object);
// The saved game mode.
int SavedMode();

}  // namespace game::kill
