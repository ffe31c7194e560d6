/*
 * Activation writes the starting number at once and schedules showLevelUp, which reveals the badge
 * and starts the counter on the same text. GameManager's levelNo must be set before the object is
 * enabled.
 */
#include "level/LevelUp.h"

#include <string>

#include "effects/CounnterEffect.h"
#include "level/GameManager.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

void LevelUp::OnEnable() {
    Invoke("showLevelUp", kShowDelay);
    levelno = GameManager::instance->levelNo + 1;
    leveluptext->text = std::to_string(levelno);
}

void LevelUp::showLevelUp() {
    levelup->SetActive(true);
    platform::Text& text = *leveluptext;
    auto* counter = text.GetComponent<CounnterEffect>();
    if (!counter) throw platform::MissingReference("no CounnterEffect on " + text.gameObject()->Path());
    // With a levelNo of 4 the badge starts at 5 and the counter is given 6 as its target.
    counter->StartCounnterEffect(levelno + 1);
    text.text = std::to_string(levelno);
}

MECHA_COMPONENT(LevelUp) {
    t.Field("levelup", &LevelUp::levelup);
    t.Field("leveluptext", &LevelUp::leveluptext);
    t.Field("levelno", &LevelUp::levelno);
    t.Op("showLevelUp", &LevelUp::showLevelUp);
}

}  // namespace game
