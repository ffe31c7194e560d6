#pragma once
// The objective tracker of an open-world task: an ordered list of checkpoints,
// each cleared by a number of counted events (kills, cutscene ends, reaching a
// target volume). Clearing a checkpoint hides it (the last object of the list
// stays shown) and shows the next; clearing the last one wins the task after
// winSignalDelay seconds.
//
// Events that arrive once every checkpoint is cleared (kills in the moments
// before the win signal) count for nothing and never index past the lists.
// Checkpoints beyond the objects of the list are played unseen (their events
// still count); a checkpoint without its count stops the task. Each kind of
// short list is reported once in the log.
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class LevelStatistics : public platform::Behaviour {
public:
    static constexpr float winSignalDelay = 2.5f;
    static constexpr int winCoins = 500;

    std::vector<int> NumberOfEnemies;                           // events needed per checkpoint
    std::vector<platform::Ref<platform::GameObject>> Checkpoints;  // checkpoint objects, in order
    int NumberOfCheckpoints = 0;                                // checkpoints to clear to win
    int NumberOfenemies = 0;                                    // total shown on the HUD
    int CurrentCheckpoint = 0;                                  // the active checkpoint
    int EnemyKillCountIterator = 0;                             // events counted for it
    int CurrentEnemyArrayIterator = 0;                          // index into NumberOfEnemies

    void UpdateKillCount();
    void CheckEnemyWave();
    void UpdateCheckpoint();
    void SendWinSignal();
    void StartCheckpoint();

    // True once the last checkpoint was cleared (the win signal is on its way).
    bool completed() const { return CurrentCheckpoint >= NumberOfCheckpoints; }

private:
    void ReportBadData(const char* what, int index, std::size_t size, const char* consequence);
    bool reportedCheckpoints_ = false;
    bool reportedCounts_ = false;
    bool winSignalScheduled_ = false;
};

}  // namespace game
