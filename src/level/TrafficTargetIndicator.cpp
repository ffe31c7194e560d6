/*
 * Reads the saved classic level at start and switches the indicator on for index 1; other levels
 * leave the object in whatever active state it already had.
 */
#include "level/TrafficTargetIndicator.h"

#include "common/SavedKeys.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"

namespace game {

void TrafficTargetIndicator::Start() {
    levelNo = platform::Prefs::GetInt(keys::CurrentLevel);
    if (levelNo == 1) TargetIndicator->SetActive(true);  // the second classic level
}

MECHA_COMPONENT(TrafficTargetIndicator) {
    t.Field("TargetIndicator", &TrafficTargetIndicator::TargetIndicator);
    t.Field("levelNo", &TrafficTargetIndicator::levelNo);
}

}  // namespace game
