/*
 * Flips between sound and silence, with muted deciding which way the next press goes. Start clears
 * the flag and hides the muted icon.
 */
#include "menus/AudioOnOff.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

using platform::AudioListener;

void AudioOnOff::Start() {
    muted = false;
    soundOff->SetActive(false);
}

void AudioOnOff::SoundMethod() {
    // muted still holds the state before this press: the first press finds false, so it silences
    // the listener.
    if (muted) {
        soundOff->SetActive(false);
        soundOn->SetActive(true);
        muted = false;
        AudioListener::SetVolume(1);
    } else {
        soundOn->SetActive(false);
        soundOff->SetActive(true);
        muted = true;
        AudioListener::SetVolume(0);
    }
}

MECHA_COMPONENT(AudioOnOff) {
    t.Field("soundOn", &AudioOnOff::soundOn);
    t.Field("soundOff", &AudioOnOff::soundOff);
    t.Field("muted", &AudioOnOff::muted);
    t.Op("SoundMethod", &AudioOnOff::SoundMethod);
}

}  // namespace game
