#pragma once
// An alternative level clock with a slider. Halted until StartTimer; then it
// counts down, warns in the last 30 seconds and, when the time has run out,
// halts and reports the level lost (with its analytics event and ad).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class Timer : public platform::Behaviour {
public:
    float timeLeft = 1000;
    bool stop = true;
    platform::Ref<platform::Slider> timeSlider;  // timeLeft out of totalTime
    float minutes = 0;
    float seconds = 0;
    std::string minuteText;   // zero-padded minutes
    std::string secondsText;  // zero-padded seconds
    float totalTime = 0;
    bool callOnce = true;
    platform::Ref<platform::GameObject> timerleftpanel;
    platform::Ref<platform::Text> timelefttxt;

    void StartTimer(float from);

    void Start() override;
    void Update() override;
};

}  // namespace game
