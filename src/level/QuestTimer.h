#pragma once
// The open-world start clock: counts 15 seconds down before a task is
// revealed. At zero it mutes the game, shows the incoming-call panel and
// hides the play controls, every frame until GameManager.ShowLevel takes the
// clock's object out of play. It never touches the time scale.
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace game {

class QuestTimer : public platform::Behaviour {
public:
    inline static platform::Ref<QuestTimer> instance;  // first created wins

    float myTime = 0;                        // seconds left
    platform::Ref<platform::Text> timertxt;  // the clock display
    int addd = 0;                            // 1 once the clock rang

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
