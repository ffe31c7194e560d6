#pragma once
// The set-up of one level object: its time limit, its points target and its
// objective text. In free mode the objective is the free-mode text and the
// target is out of reach (freeModeTarget); a classic level types its objective
// when it is activated, an open-world task hands it to the open-world box.
#include <string>

#include "platform/core/Behaviour.h"

namespace game {

class LevelStats : public platform::Behaviour {
public:
    static constexpr int freeModeTarget = 100000;

    bool showtext = false;     // show `message` in the classic objective box
    float time = 0;            // time limit in seconds
    int pointsToWin = 0;       // points target
    std::string message;       // objective text
    std::string freemode;      // objective text in free mode
    int mode = 0;              // the saved game mode, read on creation
    bool openworld = false;    // an open-world task: objective goes to the open-world box

    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
