#pragma once
// The spawn index an enemy robot hands on with its kill reward.
#include "platform/core/Behaviour.h"

namespace game {

class SpawnLocation : public platform::Behaviour {
public:
    int spawnIndex = 0;

    void SetIndex(int index);
    int GetIndex() const;
};

}  // namespace game
