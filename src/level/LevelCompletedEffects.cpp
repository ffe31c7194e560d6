/*
 * Hides the victory decorations at start and draws one effect index into ran, so repeated
 * showEffect calls use the same effect. Both show methods only switch objects on, and Start would
 * undo a call made before it.
 */
#include "level/LevelCompletedEffects.h"

#include <string>

#include "common/ComponentOf.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void LevelCompletedEffects::Awake() {
    if (!instance) instance = this;
}

void LevelCompletedEffects::Start() {
    ForEachListed(GoodEffect, "GoodEffect", [](const platform::Ref<platform::GameObject>& e) { e->SetActive(false); });
    LevelCompleted->SetActive(false);
    ran = engine().random().Range(0, static_cast<int>(GoodEffect.size()));
}

void LevelCompletedEffects::showEffect() {
    // Logged ahead of the range check, so a rejected index is still on record: with 3 effects 0 to
    // 2 pass, with none every index throws.
    engine().log().Info("Random " + std::to_string(ran));
    if (ran < 0 || ran >= static_cast<int>(GoodEffect.size()))
        throw platform::MissingReference("GoodEffect[" + std::to_string(ran) + "] out of range (" +
                                         std::to_string(GoodEffect.size()) + " effects)");
    GoodEffect[static_cast<std::size_t>(ran)]->SetActive(true);
}

void LevelCompletedEffects::ShowCompleteEffect() { LevelCompleted->SetActive(true); }

MECHA_COMPONENT(LevelCompletedEffects) {
    t.Field("GoodEffect", &LevelCompletedEffects::GoodEffect);
    t.Field("LevelCompleted", &LevelCompletedEffects::LevelCompleted);
    // Start's draw replaces a value set before it.
    t.Field("ran", &LevelCompletedEffects::ran);
    t.Op("showEffect", &LevelCompletedEffects::showEffect);
    t.Op("ShowCompleteEffect", &LevelCompletedEffects::ShowCompleteEffect);
}

}  // namespace game
