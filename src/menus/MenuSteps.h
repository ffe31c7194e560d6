#pragma once
// What the menu screens share when a scene is wired wrongly. A button handler
// is a short sequence of steps (show this panel, hide that one, save a key,
// ask for an ad); a step that meets a missing scene reference is skipped, the
// later steps still run, so a saved choice or a payment is never lost to a
// badly wired panel, and the faults are thrown together at the end for the
// frame loop to log once per call.
//
// Hooks that run every frame catch their faults themselves and log each
// distinct one once (FaultOnce), so a missing reference does not fill the log.
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

using ObjectRef = platform::Ref<platform::GameObject>;
using ObjectList = std::vector<ObjectRef>;

// Shows or hides one scene object.
void SetShown(const ObjectRef& object, bool shown);
// Shows or hides every object of a scene list (each missing one named).
void SetAllShown(const ObjectList& list, const char* field, bool shown);

class Steps {
public:
    template <class F>
    Steps& Run(const char* what, F step) {
        try {
            step();
        } catch (const platform::MissingReference& e) {
            faults_ += (faults_.empty() ? "" : "; ") + std::string(what) + ": " + e.what();
        }
        return *this;
    }
    // Shows or hides one object, or every object of a list.
    Steps& Shown(const char* what, const ObjectRef& object, bool shown) {
        return Run(what, [&] { SetShown(object, shown); });
    }
    Steps& Shown(const char* what, const ObjectList& list, bool shown) {
        return Run(what, [&] { SetAllShown(list, what, shown); });
    }
    // Throws the collected faults, if any.
    void Finish() const {
        if (!faults_.empty()) throw platform::MissingReference(faults_);
    }
    bool faulted() const { return !faults_.empty(); }

private:
    std::string faults_;
};

// Logs each distinct fault of a per-frame hook the first time it happens.
class FaultOnce {
public:
    template <class F>
    void Run(const platform::Behaviour& owner, const char* hook, F step) {
        try {
            step();
        } catch (const platform::MissingReference& e) {
            if (seen_.insert(e.what()).second) Report(owner, hook, e.what());
        }
    }

private:
    static void Report(const platform::Behaviour& owner, const char* hook, const std::string& what);
    std::set<std::string> seen_;
};

// Entry `index` of a scene list; an index outside the list throws
// MissingReference naming `field`, the index and the list's length.
template <class E>
const E& Listed(const std::vector<E>& list, int index, const char* field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw platform::MissingReference(std::string(field) + "[" + std::to_string(index) + "]: out of range (" +
                                         std::to_string(list.size()) + " entries)");
    return list[static_cast<std::size_t>(index)];
}

// Plays `clip` once through the audio source of `owner`'s own object, adding
// a silent one (no play on activation) the first time if the object has none.
void PlayClick(platform::Behaviour& owner, const platform::Ref<platform::AudioClip>& clip);

// The coin balance, through the scene's playerPreferenceManagerScript, or
// the same saved total where a scene has none (a payment is never lost to a
// scene without the accessor).
int TotalGolds();
void AddGolds(int amount);
// " 12500": how the menus label a balance.
std::string CoinLabel(int golds);

}  // namespace game
