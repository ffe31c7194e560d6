/*
 * Backs the enemies' death and shot code. The spawn, list, child and marker helpers turn something
 * missing into an exception, which StepLog::Run catches and passes through Report to Warn, where
 * repeats are dropped. The kill reports reach the level's managers through their shared instances.
 */
#include "enemies/KillSteps.h"

#include <algorithm>

#include "level/GameManager.h"
#include "level/LevelStatistics.h"
#include "level/LevelTriggers.h"
#include "common/SavedKeys.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/kits/minimap/MiniMapMarker.h"
#include "platform/store/Prefs.h"

namespace game::kill {

using platform::MissingReference;

void StepLog::Report(const platform::Behaviour& owner, const char* what, const std::string& message) {
    Warn(owner, what, message + "; the rest goes on");
}

void StepLog::Warn(const platform::Behaviour& owner, const char* what, const std::string& message) {
    // The text of `what` alone is the key, so a second failure under the same name stays silent
    // even when its message differs. Give separate steps separate names.
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.emplace_back(what);
    owner.engine().log().Warning(owner.typeName() + " on " + owner.gameObject()->Path() + ": " + what + ": " +
                                 message);
}

GameObject* Spawn(const Ref<GameObject>& original, const Vector3& position, const Quaternion& rotation) {
    // Checked() throws on an unset template before anything is created.
    return platform::Instantiate(original.Checked(), position, rotation);
}

GameObject* SpawnFor(const Ref<GameObject>& original, const Vector3& position, const Quaternion& rotation,
                     float lifetime) {
    GameObject* copy = Spawn(original, position, rotation);
    // Removal is only scheduled, so the returned copy can still be adjusted by the caller.
    platform::Destroy(copy, lifetime);
    return copy;
}

// Builds the message for Element: field "WeaponsPivot", index 0 and an empty list give
// "WeaponsPivot[0] does not exist (0 assigned)".
void ThrowShort(const char* field, int index, std::size_t size) {
    throw MissingReference(std::string(field) + "[" + std::to_string(index) + "] does not exist (" +
                           std::to_string(size) + " assigned)");
}

platform::Transform& Child(platform::Transform& t, int index) {
    if (index < 0 || index >= t.childCount())
        throw MissingReference(t.Path() + " has no child " + std::to_string(index) + " (" +
                               std::to_string(t.childCount()) + " children)");
    return *t.GetChild(index);
}

// The form returned may be inactive; a caller that cares tests activeInHierarchy itself, as
// EnemyTank does.
GameObject* ActivePlayer() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->activePlayer.get() : nullptr;
}

void Pay(int points) { UIManager::instance->AddToReward(points); }

void PayAndReplace(int points, int spawnIndex) { UIManager::instance->AddToReward(points, spawnIndex); }

void CountKill() {
    GameManager& gm = *GameManager::instance;
    gm.LevelMg->UpdateKillCount();
    gm.EnemyIterator();
}

void VoiceLine() { LevelTriggers::Instance->playsound(); }

void RemoveMarker(GameObject& object) {
    auto* marker = object.GetComponent<platform::MiniMapMarker>();
    // Thrown rather than skipped, so that a death step running this leaves a log entry.
    if (!marker) throw MissingReference("no mini-map marker on " + object.Path());
    marker->Remove();
}

int SavedMode() { return platform::Prefs::GetInt(keys::mode); }

}  // namespace game::kill
