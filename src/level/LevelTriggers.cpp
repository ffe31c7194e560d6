/*
 * A kill calls playsound, which only schedules VoiceOverSOunds by name, so that name must match
 * the operation registered at the bottom. The two freezing operations set the global time scale to
 * 0, and nothing here sets it back.
 */
#include "level/LevelTriggers.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void LevelTriggers::Awake() { Instance = this; }

void LevelTriggers::playsound() { Invoke("VoiceOverSOunds", voiceDelay); }

void LevelTriggers::VoiceOverSOunds() {
    const int clips = static_cast<int>(RobotvoiceoverSOunds.size());
    // An empty list is reported by name here, before a random index is drawn from an empty range.
    if (clips == 0)
        throw platform::MissingReference("RobotvoiceoverSOunds has no clips to pick a voice line from");
    voiceAudiosource->PlayOneShot(RobotvoiceoverSOunds[engine().random().Range(0, clips)]);
}

void LevelTriggers::Stoptime() { platform::Time::SetTimeScale(0); }

void LevelTriggers::LevelFailed() {
    // The listener volume is global, so this silences the whole game and not just the voice
    // source.
    platform::AudioListener::SetVolume(0);
    platform::Time::SetTimeScale(0);
}

MECHA_COMPONENT(LevelTriggers) {
    t.Field("voiceAudiosource", &LevelTriggers::voiceAudiosource);
    t.Field("RobotvoiceoverSOunds", &LevelTriggers::RobotvoiceoverSOunds);
    t.Op("playsound", &LevelTriggers::playsound);
    t.Op("VoiceOverSOunds", &LevelTriggers::VoiceOverSOunds);
    t.Op("Stoptime", &LevelTriggers::Stoptime);
    t.Op("LevelFailed", &LevelTriggers::LevelFailed);
}

}  // namespace game
