#pragma once
// Sounds made from a few parameters, so the game ships effects without
// recorded files. A definition is a JSON object (data/sounds/NAME.json):
//
//   {"synth": "tone",  "waveform": "sine", "frequency": 440, "duration": 0.2,
//    "volume": 0.5, "attack": 0.005, "decay": 0.1}
//   {"synth": "sweep", "waveform": "square", "frequency": 880, "frequencyEnd": 110, "duration": 0.4}
//   {"synth": "noise", "duration": 0.6, "seed": 7, "decay": 0.5}
//   {"synth": "sequence", ...}   music from notes and patterns: SoundSequence.h
//
//   synth         tone (constant pitch), sweep (pitch glides linearly from
//                 frequency to frequencyEnd), noise (white noise)
//   waveform      sine (default), square, saw, triangle; tone and sweep only
//   frequency     Hz, below half the sample rate; frequencyEnd likewise (sweep)
//   duration      seconds, above 0 and at most kMaxDuration
//   volume        peak amplitude 0..1 (default 1)
//   attack        seconds of linear fade-in at the start (default 0)
//   decay         seconds of linear fade-out to silence at the end (default 0)
//   sampleRate    frames per second (default 44100)
//   seed          noise generator seed (default 1): the same seed, the same sound
//
// The result is mono. Unknown keys and out-of-range values are AssetErrors
// naming the file and the key, so a typo never yields a silently wrong sound.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/WavFile.h"

namespace platform {

struct SoundSynth {
    static constexpr float kMaxDuration = 60.0f;
    static constexpr int kDefaultSampleRate = 44100;

    // `source` names the definition in messages ("sounds/laser.json").
    static PcmSound Synthesize(const nlohmann::json& definition, const std::string& source);
};

}  // namespace platform
