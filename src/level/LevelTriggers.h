#pragma once
// Voice lines on kills: each playsound() plays one random robot voice line a
// moment later. Also offers scene events that freeze the game.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace platform {
class AudioSource;
}

namespace game {

class LevelTriggers : public platform::Behaviour {
public:
    static constexpr float voiceDelay = 0.6f;

    // Last created wins.
    static inline platform::Ref<LevelTriggers> Instance;

    platform::Ref<platform::AudioSource> voiceAudiosource;
    std::vector<platform::Ref<platform::AudioClip>> RobotvoiceoverSOunds;

    void Awake() override;

    void playsound();
    void VoiceOverSOunds();
    void Stoptime();
    void LevelFailed();
};

}  // namespace game
