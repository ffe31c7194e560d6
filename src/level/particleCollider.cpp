/*
 * Runs a checkpoint: Start turns the guidance on, and the player's entry counts the event, turns
 * the guidance off and deactivates the object, which keeps one checkpoint from being counted
 * again.
 */
#include "level/particleCollider.h"

#include "level/AutoPathDrawer.h"
#include "level/GameManager.h"
#include "level/LevelStatistics.h"
#include "common/SavedKeys.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/store/Prefs.h"

namespace game {

void particleCollider::Start() {
    // Overwrites the registered field, so a value set in the scene has no effect.
    levelNo = platform::Prefs::GetInt(keys::CurrentLevel_OpenWorld);
    if (levelNo != taskWithoutGuidance) SetGuidance(true);
}

void particleCollider::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    GameManager::instance->LevelMg->UpdateKillCount();
    SetGuidance(false);
    gameObject()->SetActive(false);
}

void particleCollider::SetGuidance(bool on) {
    for (const auto& drawerRef : pathdrawer) {
        AutoPathDrawer& drawer = *drawerRef;
        drawer.SetEnabled(on);
        // A drawer without an assigned line falls back to the LineRenderer on its own object; if
        // there is none, just the drawer is switched.
        platform::LineRenderer* line = drawer.lineRenderer ? drawer.lineRenderer.get()
                                                           : drawer.GetComponent<platform::LineRenderer>();
        if (line) line->SetEnabled(on);
    }
}

MECHA_COMPONENT(particleCollider) {
    t.Field("pathdrawer", &particleCollider::pathdrawer);
    t.Field("levelNo", &particleCollider::levelNo);
}

}  // namespace game
