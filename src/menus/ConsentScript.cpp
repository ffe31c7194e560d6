/*
 * Asks for consent once and then leads on to the next scene. Start either shows the dialogue or,
 * when an earlier "yes" is saved, goes straight through No. Both answers end in MoveOn, which
 * guards against a second answer with answered_ and undoes that guard if the scene cannot be
 * loaded.
 */
#include "menus/ConsentScript.h"

#include "common/SavedKeys.h"
#include "platform/core/Registry.h"
#include "platform/kits/StoreLinks.h"
#include "platform/kits/Url.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"

namespace game {

using platform::Prefs;

void ConsentScript::Start() {
    platform::Analytics::Get().Initialize();
    if (transform()->childCount() > 0) dialog = transform()->GetChild(0)->gameObject();
    // No serves as the silent way on because it writes nothing; the saved "yes" stays as it is.
    // For the same reason a player who taps "no" is asked again at the next start.
    if (Prefs::GetInt(keys::IsFirstTime) != 0) No();
    else SetShown(dialog, true);
}

void ConsentScript::Yes() {
    if (answered_) return;
    Prefs::SetInt(keys::IsFirstTime, 1);
    MoveOn();
}

void ConsentScript::No() {
    if (answered_) return;
    MoveOn();
}

void ConsentScript::MoveOn() {
    // Set before the load so that another tap meanwhile is ignored.
    answered_ = true;
    Steps steps;
    steps.Shown("dialog", dialog, false);
    // An index that names no scene is logged by the scene manager; the
    // question comes back so the player is not left on an empty screen.
    if (!platform::SceneManager::Current().LoadScene(nextSceneIndex)) {
        answered_ = false;
        steps.Shown("dialog", dialog, true);
    }
    steps.Finish();
}

void ConsentScript::openPrivacyPolicy() {
    // Opening a link leaves answered_ alone, so the dialogue still waits for an answer.
    platform::Url::Open(PrivacyPolicyLink.empty() ? platform::StoreLinks::Address(platform::StoreLinks::kPrivacyPolicy)
                                                  : PrivacyPolicyLink);
}

void ConsentScript::openTermPolicy() {
    platform::Url::Open(TermConditionsLink.empty() ? platform::StoreLinks::Address(platform::StoreLinks::kTerms)
                                                   : TermConditionsLink);
}

MECHA_COMPONENT(ConsentScript) {
    t.Field("nextSceneIndex", &ConsentScript::nextSceneIndex);
    t.Field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink);
    t.Field("TermConditionsLink", &ConsentScript::TermConditionsLink);
    t.Field("dialog", &ConsentScript::dialog);
    t.Op("Yes", &ConsentScript::Yes);
    t.Op("No", &ConsentScript::No);
    t.Op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy);
    t.Op("openTermPolicy", &ConsentScript::openTermPolicy);
}

}  // namespace game
