/*
 * Decides, a moment after the level-complete panel is enabled, between a rating dialogue and
 * native ads. The saved rateus key settles it: non-zero shows the ads, zero hides them and may
 * offer the dialogue, depending on the level.
 */
#include "ads/oneneblecomplete.h"

#include "level/GameManager.h"
#include "common/SavedKeys.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"

namespace game {

void oneneblecomplete::OnEnable() { Invoke("EnableDelay", kDelay); }

void oneneblecomplete::EnableDelay() {
    levelno = GameManager::instance->levelNo;
    Steps steps;
    if (platform::Prefs::GetInt(keys::rateus) != 0) {
        // The saved key is tested first, so the level no longer matters once it is set.
        steps.Shown("nativead", nativead, true);
    } else {
        // With the key at zero, levelno 5 shows the dialogue, while levelno 3 shows neither
        // dialogue nor ads.
        if (OffersRating(levelno)) steps.Shown("rateus", rateus, true);
        steps.Shown("nativead", nativead, false);
    }
    steps.Finish();
}

MECHA_COMPONENT(oneneblecomplete) {
    t.Field("nativead", &oneneblecomplete::nativead);
    t.Field("rateus", &oneneblecomplete::rateus);
    t.Field("levelno", &oneneblecomplete::levelno);
    t.Op("EnableDelay", &oneneblecomplete::EnableDelay);
}

}  // namespace game
