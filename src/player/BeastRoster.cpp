#include "player/BeastRoster.h"

#include "level/GameManager.h"
#include "menus/MenuSteps.h"
#include "platform/core/Registry.h"
#include "platform/kits/character/FollowCamera.h"

namespace game {

void BeastRoster::Start() {
    // The beast form before any change: the first (or the one `next` names).
    if (beasts.empty()) return;
    if (next < 0 || next >= static_cast<int>(beasts.size())) next = 0;
    Bring(next);
}

void BeastRoster::Bring(int index) {
    const platform::Ref<platform::GameObject>& beast = Listed(beasts, index, "beasts");
    GameManager::instance->dinoPlayer = beast;
    beastCamera->SetTarget(beast.get());
}

void BeastRoster::NextBeast() {
    if (beasts.empty()) return;
    // Only from a form that is not a beast and outside a change: swapping the
    // beast under the player would leave the change without its form.
    const GameManager& gm = *GameManager::instance;
    if (gm.isTransforming || (gm.dinoPlayer && gm.activePlayer == gm.dinoPlayer)) return;
    Bring(next);
    next = (next + 1) % static_cast<int>(beasts.size());
}

MECHA_COMPONENT(BeastRoster) {
    t.Field("beasts", &BeastRoster::beasts);
    t.Field("beastCamera", &BeastRoster::beastCamera);
    t.Field("next", &BeastRoster::next);
    t.Op("NextBeast", &BeastRoster::NextBeast);
}

}  // namespace game
