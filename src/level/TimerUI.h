#pragma once
// The level clock of classic levels and free mode. Counts the level's time
// limit down on the HUD, shows a warning panel in the last 30 seconds and,
// at zero, freezes and mutes the game and opens the time-out dialog once.
// It stops once the level's victory has begun.
// GameManager sets myTime from the level's LevelStats when the level starts.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace game {

class TimerUI : public platform::Behaviour {
public:
    inline static platform::Ref<TimerUI> instance;  // first created wins

    float myTime = 0;                              // seconds left
    platform::Ref<platform::Text> timertxt;        // the clock display
    platform::Ref<platform::GameObject> timerleftpanel;  // last-30-seconds warning
    platform::Ref<platform::Text> timelefttxt;     // whole seconds left on the warning
    int addd = 0;                                  // 1 once the time-out was handled

    // The HUD clock text for `seconds` left: whole minutes and seconds,
    // truncated, as "MM : SS" ("02 : 05" for 125.7 s; minutes past 99 grow).
    static std::string ClockText(float seconds);
    // The same parts without padding ("2 : 5").
    static std::string PlainClockText(float seconds);

    void Awake() override;
    void Start() override;
    void Update() override;

    // One tick of the clock; runs every frame.
    void TimerFunction();
};

}  // namespace game
