#pragma once
// The graphics quality buttons: each passes its level's index. Which levels
// exist is a project setting (see platform::QualitySettings).
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class QualitySetting : public platform::Behaviour {
public:
    platform::Ref<platform::AudioClip> click;
    platform::Ref<platform::AudioSource> src;

    void SetQuality(int qualityindex);
};

}  // namespace game
