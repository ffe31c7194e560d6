/*
 * Handles a tap on a star: RateUs updates the text and stars, tries the store if the rating is
 * high enough, saves the result and deactivates the object. Deactivation leads to OnDisable, which
 * brings back the native ad that OnEnable hid.
 */
#include "ads/RateUsHelper.h"

#include <algorithm>

#include "common/SavedKeys.h"
#include "common/ComponentOf.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/StoreLinks.h"
#include "platform/kits/Url.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void RateUsHelper::OnEnable() { SetShown(_nativead, false); }

void RateUsHelper::OnDisable() { SetShown(_nativead, true); }

void RateUsHelper::RateUs(int starts) {
    Steps steps;
    steps.Run("infoText", [&] {
        infoText->color = platform::Color{0, 1, 0, 1};
        infoText->text = kThanks;
    });
    // starts counts from 1 while FillStart takes an index: three stars pass 2 and fill buttons 0,
    // 1 and 2.
    steps.Run("startButtons", [&] { FillStart(starts - 1); });
    if (starts >= kStoreStars && platform::StoreLinks::RateUs()) platform::Prefs::SetInt(keys::rateus, 1);
    gameObject()->SetActive(false);
    steps.Finish();
}

void RateUsHelper::FillStart(int lenght) {
    engine().log().Info(std::to_string(lenght));
    // Capped to the list: with five buttons, 7 becomes 4. An empty list or a negative index puts
    // last below 0, so the loop adds nothing. The size is cast to int before subtracting, because
    // an unsigned 0 - 1 would wrap.
    const int last = std::min<int>(lenght, static_cast<int>(startButtons.size()) - 1);
    std::vector<platform::Ref<platform::Button>> filled;
    for (int i = 0; i <= last; ++i) filled.push_back(startButtons[static_cast<std::size_t>(i)]);
    ForEachListed(filled, "startButtons", [&](const platform::Ref<platform::Button>& star) {
        ComponentOf<platform::Image>(star.Checked().gameObject()).sprite = rateUsGoldStarts;
    });
}

void RateUsHelper::MoreApps(std::string url) { platform::Url::Open(url); }

MECHA_COMPONENT(RateUsHelper) {
    t.Field("startButtons", &RateUsHelper::startButtons);
    t.Field("rateUsGoldStarts", &RateUsHelper::rateUsGoldStarts);
    t.Field("infoText", &RateUsHelper::infoText);
    t.Field("_nativead", &RateUsHelper::_nativead);
    t.Op("RateUs", &RateUsHelper::RateUs);
    t.Op("FillStart", &RateUsHelper::FillStart);
    t.Op("MoreApps", &RateUsHelper::MoreApps);
}

}  // namespace game
