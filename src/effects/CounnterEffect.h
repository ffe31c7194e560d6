#pragma once
// A number text that counts from the value it showed last to a new one, with
// a ticking sound, and raises onCounterComplete when it gets there. Counting
// runs in real time, so it goes on while the game is paused. Activating the
// object counts to the number its text shows (the owner writes the final
// number, then switches the counter on); without a sound source it counts
// silently.
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

namespace game {

class CounnterEffect : public platform::Behaviour {
public:
    float duration = 0.5f;  // seconds a count takes
    int score = 0;          // the value shown; the next count starts from it
    platform::Ref<platform::Text> ScoreCounttext;
    platform::Ref<platform::AudioSource> counterSound;
    platform::UiEvent onCounterComplete;

    void OnEnable() override;

    // Stops a count of this component that is still running, then counts to `target`.
    void StartCounnterEffect(int target);
    platform::Coroutine CountTo(int target);

private:
    platform::RoutineHandle counting_;
    bool warnedNoSound_ = false;
};

}  // namespace game
