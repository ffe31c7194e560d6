/*
 * StartTimer sets the time and releases the clock, and Update then counts down, splits the time
 * into minutes and seconds and refreshes the texts and the slider. The stop flag gates all of
 * Update, so the loss is reported once per run.
 */
#include "level/Timer.h"

#include <algorithm>
#include <cmath>

#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

namespace {
// A whole-valued clock part as text, "0"-padded below 10.
std::string Padded(float part) {
    const std::string digits = std::to_string(static_cast<long long>(part));
    return part < 10 ? "0" + digits : digits;
}
}  // namespace

// Calling this again restarts the clock from the new time, even after it has run out.
void Timer::StartTimer(float from) {
    timeLeft = from;
    stop = false;
    totalTime = from;
    timeSlider->maxValue = from;
}

void Timer::Start() { timerleftpanel->SetActive(false); }

void Timer::Update() {
    if (stop) return;
    timeLeft -= platform::Time::deltaTime();
    minutes = std::floor(timeLeft / 60);
    // 125.5 seconds left gives 2 minutes and 5 seconds.
    seconds = std::min(std::floor(std::fmod(timeLeft, 60.0f)), 59.0f);
    if (timeLeft < 30) {
        engine().log().Info("timeleft");
        timerleftpanel->SetActive(true);
        timelefttxt->text = std::to_string(static_cast<int>(timeLeft));
    }
    // The minutes turn negative only once timeLeft is below 0: exactly 0 still counts as running,
    // while -0.01 floors to -1.
    if (minutes < 0) {
        minutes = 0;
        stop = true;
        // Zeroed before the texts are built, since the seconds are negative here too and would be
        // padded to "0-1".
        seconds = 0;
        UIManager::instance->GameOverUI(false);
    }
    minuteText = Padded(minutes);
    secondsText = Padded(seconds);
    timeSlider->SetValue(timeLeft);
}

MECHA_COMPONENT(Timer) {
    t.Field("timeLeft", &Timer::timeLeft);
    t.Field("stop", &Timer::stop);
    t.Field("timeSlider", &Timer::timeSlider);
    t.Field("minutes", &Timer::minutes);
    t.Field("seconds", &Timer::seconds);
    t.Field("minuteText", &Timer::minuteText);
    t.Field("secondsText", &Timer::secondsText);
    t.Field("totalTime", &Timer::totalTime);
    t.Field("callOnce", &Timer::callOnce);
    t.Field("timerleftpanel", &Timer::timerleftpanel);
    t.Field("timelefttxt", &Timer::timelefttxt);
    t.Op("StartTimer", &Timer::StartTimer);
}

}  // namespace game
