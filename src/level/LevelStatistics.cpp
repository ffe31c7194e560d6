#include "level/LevelStatistics.h"

#include <string>
#include <string_view>

#include "common/ClampedAdd.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

namespace {
// A checkpoint without its object is still cleared by its events.
constexpr const char* kNothingShown = "nothing is shown for it, but its events still count";
}  // namespace

void LevelStatistics::UpdateKillCount() {
    // Kills during the wait for the win signal count for nothing.
    if (completed()) return;
    EnemyKillCountIterator = ClampedAdd(EnemyKillCountIterator, 1);
    CheckEnemyWave();
}

void LevelStatistics::CheckEnemyWave() {
    if (CurrentEnemyArrayIterator < 0 || CurrentEnemyArrayIterator >= static_cast<int>(NumberOfEnemies.size())) {
        ReportBadData("NumberOfEnemies", CurrentEnemyArrayIterator, NumberOfEnemies.size(),
                      "the task cannot go past it");
        return;
    }
    if (EnemyKillCountIterator >= NumberOfEnemies[CurrentEnemyArrayIterator]) {
        EnemyKillCountIterator = 0;
        CurrentEnemyArrayIterator = ClampedAdd(CurrentEnemyArrayIterator, 1);
        UpdateCheckpoint();
    }
}

void LevelStatistics::UpdateCheckpoint() {
    // Once the win signal is on its way, a late call (a scene event, a
    // cutscene ending twice) must not pay the task's coins a second time.
    if (winSignalScheduled_) return;
    const int objects = static_cast<int>(Checkpoints.size());
    // The last checkpoint object stays shown.
    if (CurrentCheckpoint >= 0 && CurrentCheckpoint < objects - 1) Checkpoints[CurrentCheckpoint]->SetActive(false);
    CurrentCheckpoint = ClampedAdd(CurrentCheckpoint, 1);
    if (CurrentCheckpoint < NumberOfCheckpoints) {
        // A negative index (scene data, automation) shows nothing, like one past the list.
        if (CurrentCheckpoint >= 0 && CurrentCheckpoint < objects)
            Checkpoints[CurrentCheckpoint]->SetActive(true);
        else
            ReportBadData("Checkpoints", CurrentCheckpoint, Checkpoints.size(), kNothingShown);
    } else {
        winSignalScheduled_ = true;
        Invoke("SendWinSignal", winSignalDelay);
    }
}

void LevelStatistics::SendWinSignal() {
    playerPreferenceManagerScript::instance->SetTotalLevels(1);
    playerPreferenceManagerScript::instance->SetTotalGolds(winCoins);
    UIManager::instance->OpenWorldTaskCompleted();
}

void LevelStatistics::StartCheckpoint() {
    if (CurrentCheckpoint < 0 || CurrentCheckpoint >= static_cast<int>(Checkpoints.size())) {
        ReportBadData("Checkpoints", CurrentCheckpoint, Checkpoints.size(), kNothingShown);
        return;
    }
    Checkpoints[CurrentCheckpoint]->SetActive(true);
}

void LevelStatistics::ReportBadData(const char* what, int index, std::size_t size, const char* consequence) {
    // Once per list: a task short of both is told about both.
    bool& reported = std::string_view(what) == "Checkpoints" ? reportedCheckpoints_ : reportedCounts_;
    if (reported) return;
    reported = true;
    engine().log().Warning("LevelStatistics on " + gameObject()->Path() + ": checkpoint " +
                           std::to_string(CurrentCheckpoint) + " needs " + what + "[" + std::to_string(index) +
                           "], which does not exist (" + std::to_string(size) + " assigned, NumberOfCheckpoints " +
                           std::to_string(NumberOfCheckpoints) + "); " + consequence);
}

MECHA_COMPONENT(LevelStatistics) {
    t.Field("NumberOfEnemies", &LevelStatistics::NumberOfEnemies);
    t.Field("Checkpoints", &LevelStatistics::Checkpoints);
    t.Field("NumberOfCheckpoints", &LevelStatistics::NumberOfCheckpoints);
    t.Field("NumberOfenemies", &LevelStatistics::NumberOfenemies);
    t.Field("CurrentCheckpoint", &LevelStatistics::CurrentCheckpoint);
    t.Field("EnemyKillCountIterator", &LevelStatistics::EnemyKillCountIterator);
    t.Field("CurrentEnemyArrayIterator", &LevelStatistics::CurrentEnemyArrayIterator);
    t.Op("UpdateKillCount", &LevelStatistics::UpdateKillCount);
    t.Op("CheckEnemyWave", &LevelStatistics::CheckEnemyWave);
    t.Op("UpdateCheckpoint", &LevelStatistics::UpdateCheckpoint);
    t.Op("SendWinSignal", &LevelStatistics::SendWinSignal);
    t.Op("StartCheckpoint", &LevelStatistics::StartCheckpoint);
}

}  // namespace game
