#pragma once
// A splash timer: mPlaySceneInSeconds of game time after the scene starts,
// the scene at build index mNextScene replaces it. At time scale 0 it waits.
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"

namespace game {

class StartNextScene : public platform::Behaviour {
public:
    int mNextScene = 1;
    float mPlaySceneInSeconds = 6;

    void Start() override;
    platform::Coroutine PlayScene();
};

}  // namespace game
