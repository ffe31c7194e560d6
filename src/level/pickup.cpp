/*
 * Keeps the saved cash, its on-screen text and the home object in step. Start finds the text and
 * hides the home; each hit on a "pickup" body raises the saved total and reveals the home.
 */
#include "level/pickup.h"

#include <string>

#include "common/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collision.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Prefs;

void pickup::Start() {
    platform::GameObject* score = engine().FindWithTag("score");
    if (!score) throw platform::MissingReference("no active object tagged \"score\" carries the cash text");
    cashText = score->GetComponent<platform::Text>();
    cashText->text = std::to_string(Prefs::GetInt(keys::TotalCash));
    // The home is found among active objects only: once the first pickup has
    // hidden it, later pickups keep the one already found.
    if (platform::GameObject* home = engine().FindWithTag("home")) house = home;
    // house is shared, so a pickup that starts later hides a home that an earlier one had
    // revealed.
    house->SetActive(false);
}

void pickup::OnCollisionEnter(const platform::Collision& hit) {
    if (!hit.gameObject->CompareTag("pickup")) return;
    engine().log().Info("Pickup");
    // Reads the saved total afresh, so several pickups add up: 250 becomes 350, then 450.
    const int cash = Prefs::GetInt(keys::TotalCash) + cashPerPickup;
    Prefs::SetInt(keys::TotalCash, cash);
    cashText->text = std::to_string(cash);
    house->SetActive(true);
}

void pickup::Pick() {
    platform::Destroy(gameObject());
    engine().log().Info("PAssenger");
}

MECHA_COMPONENT(pickup) {
    t.Field("cashText", &pickup::cashText);
    t.Op("Pick", &pickup::Pick);
}

}  // namespace game
