/*
 * Links the saved music volume, a slider and a list of audio sources. Start carries the saved
 * value to the slider and the sources; SetmusicValue carries the slider's value to the store and
 * the sources. Both end in SetvolumeOfAudioSources and share the accessor pPms, which whichever
 * runs first looks up.
 */
#include "menus/menuSettingManagerScript.h"

#include "common/ComponentOf.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/ui/Slider.h"

namespace game {

using platform::AudioSource;
using platform::Slider;

void menuSettingManagerScript::Start() {
    pPms = &ComponentOf<playerPreferenceManagerScript>(preferenceManager);
    const float saved = pPms->getMusicSensitivity();
    // Showing the saved value is not a change by the player: nothing to save.
    ComponentOf<Slider>(musicSlider).SetValueWithoutNotify(saved);
    // Setting the slider without notifying does not run its change handler, so the sources must be
    // given their volume here.
    SetvolumeOfAudioSources(saved);
}

void menuSettingManagerScript::SetmusicValue() {
    const float v = ComponentOf<Slider>(musicSlider).value();
    // The slider may move in the frame the menu appears, before Start.
    if (!pPms) pPms = &ComponentOf<playerPreferenceManagerScript>(preferenceManager);
    pPms->setMusicSensitivity(v);
    SetvolumeOfAudioSources(v);
}

// Sets the given volume as it is, without clamping or saving it; saving is left to SetmusicValue.
void menuSettingManagerScript::SetvolumeOfAudioSources(float vol) {
    ForEachListed(audioSourcesUsed, "audioSourcesUsed",
                  [vol](const platform::Ref<platform::GameObject>& source) { ComponentOf<AudioSource>(source).volume = vol; });
}

MECHA_COMPONENT(menuSettingManagerScript) {
    t.Field("musicSlider", &menuSettingManagerScript::musicSlider);
    t.Field("audioSourcesUsed", &menuSettingManagerScript::audioSourcesUsed);
    t.Field("preferenceManager", &menuSettingManagerScript::preferenceManager);
    t.Field("pPms", &menuSettingManagerScript::pPms);
    t.Op("SetmusicValue", &menuSettingManagerScript::SetmusicValue);
    t.Op("SetvolumeOfAudioSources", &menuSettingManagerScript::SetvolumeOfAudioSources);
}

}  // namespace game
