#include "level/TimerUI.h"

#include "level/UIManager.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

namespace {
// Whole minutes and seconds of a clock reading, truncated towards zero.
struct ClockParts {
    int m, s;
};
ClockParts Split(float seconds) {
    const int whole = static_cast<int>(seconds);
    return {whole / 60, whole % 60};
}
}  // namespace

std::string TimerUI::ClockText(float seconds) {
    const ClockParts p = Split(seconds);
    std::string text = p.m < 10 ? "0" : "";
    text += std::to_string(p.m);
    text += p.s < 10 ? " : 0" : " : ";
    text += std::to_string(p.s);
    return text;
}

std::string TimerUI::PlainClockText(float seconds) {
    const ClockParts p = Split(seconds);
    return std::to_string(p.m) + " : " + std::to_string(p.s);
}

void TimerUI::Awake() {
    if (!instance) instance = this;
}

void TimerUI::Start() {
    timerleftpanel->SetActive(false);
    addd = 0;
}

void TimerUI::Update() { TimerFunction(); }

void TimerUI::TimerFunction() {
    // A won level's clock stops where it was: the game runs on behind the
    // victory dialog, and the level must not then be lost to its clock.
    if (UIManager::instance && UIManager::instance->victoryStarted()) return;
    // The display shows the reading from before this frame's tick.
    const float shown = myTime;
    timertxt->text = PlainClockText(shown);
    myTime -= platform::Time::deltaTime();
    if (myTime < 30) {
        timerleftpanel->SetActive(true);
        timelefttxt->text = std::to_string(static_cast<int>(myTime));
    }
    if (myTime <= 0) {
        timertxt->text = "00 : 00";
        platform::AudioListener::SetVolume(0);
        platform::Time::SetTimeScale(0);
        if (addd == 0) {
            UIManager::instance->timeover();
            timerleftpanel->SetActive(false);
            addd = 1;
        }
    } else {
        timertxt->text = ClockText(shown);
    }
}

MECHA_COMPONENT(TimerUI) {
    t.Field("myTime", &TimerUI::myTime);
    t.Field("timertxt", &TimerUI::timertxt);
    t.Field("timerleftpanel", &TimerUI::timerleftpanel);
    t.Field("timelefttxt", &TimerUI::timelefttxt);
    t.Field("addd", &TimerUI::addd);
    t.Op("TimerFunction", &TimerUI::TimerFunction);
}

}  // namespace game
