/*
 * Opens a panel after a short wait and stops the game. Each activation starts its own coroutine;
 * the time scale stays 0 when that coroutine ends.
 */
#include "level/showDelaypanel.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void showDelaypanel::OnEnable() {
    engine().log().Info("Showw");
    StartCoroutine(ShowAfterDelay());
}

platform::Coroutine showDelaypanel::ShowAfterDelay() {
    co_await platform::WaitForSeconds{kDelay};
    engine().log().Info("Show");
    showobject->SetActive(true);
    platform::Time::SetTimeScale(0);
}

MECHA_COMPONENT(showDelaypanel) { t.Field("showobject", &showDelaypanel::showobject); }

}  // namespace game
