#include "menus/QualitySetting.h"

#include "platform/core/Registry.h"
#include "platform/kits/QualitySettings.h"

namespace game {

void QualitySetting::SetQuality(int qualityindex) {
    // The level first: a missing speaker costs the click, not the choice.
    platform::QualitySettings::SetQualityLevel(qualityindex);
    src->PlayOneShot(click);
}

MECHA_COMPONENT(QualitySetting) {
    t.Field("click", &QualitySetting::click);
    t.Field("src", &QualitySetting::src);
    t.Op("SetQuality", &QualitySetting::SetQuality);
}

}  // namespace game
