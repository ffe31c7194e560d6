#pragma once
// Reading RIFF/WAVE files: 8, 16, 24 and 32-bit integer PCM and 32 and 64-bit
// float, mono or stereo, including the extensible header variant. Every fault
// (a truncated file, a missing chunk, an unsupported format, a non-finite
// float sample) is an AssetError naming the file and what was wrong; nothing
// is guessed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct PcmSound {
    int channels = 1;
    int frequency = 0;           // sample frames per second
    std::vector<float> samples;  // interleaved, -1..1
};

// `source` names the file in messages ("sounds/punch.wav").
PcmSound ParseWav(std::span<const std::uint8_t> bytes, const std::string& source);

}  // namespace platform
