/*
 * Carries out the small actions the menu handlers share: switching objects, playing clicks, and
 * reading or changing the coins. The show helpers do not catch a missing reference; callers that
 * must carry on wrap them in Steps::Run.
 */
#include "menus/MenuSteps.h"

#include "common/ComponentOf.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace game {

void FaultOnce::Report(const platform::Behaviour& owner, const char* hook, const std::string& what) {
    owner.engine().ReportHookError(&owner, hook, what);
}

void SetShown(const ObjectRef& object, bool shown) { object.Checked().SetActive(shown); }

void SetAllShown(const ObjectList& list, const char* field, bool shown) {
    ForEachListed(list, field, [shown](const ObjectRef& o) { SetShown(o, shown); });
}

void PlayClick(platform::Behaviour& owner, const platform::Ref<platform::AudioClip>& clip) {
    platform::GameObject& go = *owner.gameObject();
    auto* source = go.GetComponent<platform::AudioSource>();
    // The added source stays on the object, so later clicks find it and no second one is added.
    if (!source) {
        source = go.AddComponent<platform::AudioSource>();
        source->playOnAwake = false;
    }
    source->PlayOneShot(clip);
}

int TotalGolds() {
    if (auto* accessor = playerPreferenceManagerScript::instance.get()) return accessor->GetTotalGolds();
    // With no live instance, a temporary object makes the same call, which works without a scene
    // object behind it.
    return playerPreferenceManagerScript().GetTotalGolds();
}

void AddGolds(int amount) {
    if (auto* accessor = playerPreferenceManagerScript::instance.get()) accessor->SetTotalGolds(amount);
    else playerPreferenceManagerScript().SetTotalGolds(amount);
}

std::string CoinLabel(int golds) { return " " + std::to_string(golds); }

}  // namespace game
