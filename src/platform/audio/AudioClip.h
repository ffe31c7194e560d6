#pragma once
// A sound: PCM samples as floats in -1..1, interleaved when stereo. Clips are
// named assets of kind "clip": the library finds data/sounds/NAME.wav (PCM or
// float WAV, see WavFile.h) or data/sounds/NAME.json (a sound synthesised from
// parameters, see SoundSynth.h), loads it on first use and keeps it cached.
// Scene files name a clip as {"clip": "NAME"}.
//
//     auto& punch = engine.System<Assets>().Get<AudioClip>("clip", "punch");
//     source->PlayOneShot(&punch, 0.8f);
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"

namespace platform {

class AudioClip final : public Object {
public:
    static constexpr int kMaxChannels = 2;

    // `samples` holds frames × channels values, interleaved. Throws
    // AssetError when the channel count or rate is out of range or the data
    // is not a whole number of frames.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // sample frames per second
    int samples() const { return frames_; }       // length in sample frames
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }

    // Loads a .wav or .json sound file; `name` becomes the clip's name.
    // Throws AssetError naming the file and the fault.
    static std::unique_ptr<AudioClip> LoadFile(const std::filesystem::path& file, const std::string& name);

private:
    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    std::vector<float> data_;
};

// {"clip": "Name"} in scene files, or null.
template <>
struct FieldCodec<Ref<AudioClip>> {
    static std::string TypeName() { return "clip"; }
    static void Read(const json& j, Ref<AudioClip>& out, ReadContext& ctx);
    static json Write(const Ref<AudioClip>& clip);
    static void Copy(Ref<AudioClip>& dst, const Ref<AudioClip>& src, const RefRemap&) { dst = src; }
};

}  // namespace platform
