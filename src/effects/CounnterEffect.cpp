/*
 * Moves a displayed integer up or down to a target over a fixed real time. Activation parses the
 * target from the text and uses the same StartCounnterEffect as other callers, and a coroutine
 * then rewrites the text each frame.
 */
#include "effects/CounnterEffect.h"

#include <charconv>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace game {

void CounnterEffect::OnEnable() {
    if (!ScoreCounttext) ScoreCounttext = GetComponent<platform::Text>();
    if (!counterSound) counterSound = GetComponent<platform::AudioSource>();
    if (counterSound) counterSound->Stop();
    else if (!warnedNoSound_) {
        engine().log().Warning("CounnterEffect on '" + gameObject()->name + "': no sound source; it counts silently");
        warnedNoSound_ = true;
    }
    if (!ScoreCounttext) return;
    // Only a whole decimal number starts a count.
    const std::string& shown = ScoreCounttext->text;
    int target = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), target);
    // The parse must use up the whole text: "120" counts, while "1,200", "12 pts" or a number too
    // large for int starts nothing.
    if (shown.empty() || error != std::errc{} || end != shown.data() + shown.size()) return;
    StartCounnterEffect(target);
}

void CounnterEffect::StartCounnterEffect(int target) {
    // Two counts at once would both write score and the text. The stopped one leaves score where
    // it was, and the new one goes on from there.
    if (counting_) StopCoroutine(counting_);
    counting_ = StartCoroutine(CountTo(target));
}

platform::Coroutine CounnterEffect::CountTo(int target) {
    if (counterSound) counterSound->Play();
    const int start = score;
    float t = 0;
    while (t < duration) {
        const float share = t / duration;
        // The cast drops the fraction: from 0 to 5, halfway through gives 2.5 and shows 2.
        score = static_cast<int>(static_cast<float>(start) + static_cast<float>(target - start) * share);
        ScoreCounttext->text = std::to_string(score);
        co_await platform::NextFrame();
        t += platform::Time::unscaledDeltaTime();
    }
    // The loop ends short of the target, so it is set exactly here; a duration of 0 comes straight
    // to this line.
    score = target;
    ScoreCounttext->text = std::to_string(score);
    if (counterSound) counterSound->Stop();
    // Cleared before the event, so a listener can start another count without stopping this one.
    counting_ = {};
    onCounterComplete.Invoke();
}

MECHA_COMPONENT(CounnterEffect) {
    t.Field("duration", &CounnterEffect::duration);
    t.Field("score", &CounnterEffect::score);
    t.Field("ScoreCounttext", &CounnterEffect::ScoreCounttext);
    t.Field("counterSound", &CounnterEffect::counterSound);
    t.Field("onCounterComplete", &CounnterEffect::onCounterComplete);
    t.Op("StartCounnterEffect", &CounnterEffect::StartCounnterEffect);
}

}  // namespace game
