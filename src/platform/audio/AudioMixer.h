#pragma once
// The software mixer: once a frame, after everything else of the frame, it
// renders the sum of every playing AudioSource into interleaved float stereo
// and hands it to the output device. It renders exactly as many frames as
// the frame's unscaled time spans (carrying the fraction over), so a clip
// ends after its length in game frames whatever the device: tests and
// headless runs hear nothing yet see isPlaying end on time.
//
// The mix is hard-limited to -1..1. Sources are added and removed by the
// sources themselves as they become active and inactive.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class AudioSource;
class Engine;

class AudioMixer : public EngineSystem {
public:
    static constexpr int kChannels = 2;

    explicit AudioMixer(Engine& engine);
    ~AudioMixer() override;

    // Sound is produced last in the frame.
    int order() const override { return 1000; }
    void OnRender() override;

    // Replaces the output (nullptr: a NullAudioDevice). The mixer renders at
    // the device's rate from then on.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }
    int sampleRate() const { return device_->sampleRate(); }

    // Mixes `frames` stereo frames into `out` (overwritten) and advances every
    // source by that much. The frame loop calls it; tests may call it directly.
    void Render(float* out, int frames);
    std::vector<float> Render(float seconds);

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    int sourceCount() const { return static_cast<int>(sources_.size()); }
    std::uint64_t framesRendered() const { return rendered_; }

private:
    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<float> block_;
    double pending_ = 0;  // fractional frames carried to the next frame
    std::uint64_t rendered_ = 0;
};

}  // namespace platform
