/*
 * Update shows the time left, takes off the frame's time and, at zero or below, switches the scene
 * over to the incoming call. The clock runs from whatever myTime holds and never stops itself.
 */
#include "level/QuestTimer.h"

#include "level/GameManager.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void QuestTimer::Awake() {
    // A later clock leaves the first one in place but still counts its own time.
    if (!instance) instance = this;
}

void QuestTimer::Start() { addd = 0; }

void QuestTimer::Update() {
    // Kept from before the subtraction, so the first frame shows the full starting time.
    const float shown = myTime;
    timertxt->text = TimerUI::PlainClockText(shown);
    myTime -= platform::Time::deltaTime();
    if (myTime <= 0) {
        // The call rings: the task's call panel replaces the play controls.
        timertxt->text = "00 : 00";
        platform::AudioListener::SetVolume(0);
        GameManager::instance->Calling->SetActive(true);
        for (const auto& control : UIManager::instance->hidecontrol) control->SetActive(false);
        addd = 1;
    } else {
        timertxt->text = TimerUI::ClockText(shown);
    }
}

MECHA_COMPONENT(QuestTimer) {
    t.Field("myTime", &QuestTimer::myTime);
    t.Field("timertxt", &QuestTimer::timertxt);
    t.Field("addd", &QuestTimer::addd);
}

}  // namespace game
