// Fuzz target: sound files, both kinds the game reads: the bytes as a WAV
// file, and as the JSON description of a synthesised sound. A fault must be
// an AssetError naming the file, never a crash or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include "FuzzFiles.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"

namespace {

void Check(const platform::PcmSound& pcm) {
    if (pcm.channels < 1 || pcm.frequency < 1 || pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Check(platform::ParseWav(std::span<const std::uint8_t>(data, size), "sounds/Fuzzed.wav"));
    } catch (const platform::AssetError&) {
    }
    nlohmann::json doc;
    platform::JsonTextError error;
    if (!platform::ParseJsonText(fuzz::AsText(data, size), doc, error)) return 0;
    try {
        Check(platform::SoundSynth::Synthesize(doc, "sounds/Fuzzed.json"));
    } catch (const platform::AssetError&) {
    }
    return 0;
}
