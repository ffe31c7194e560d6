#pragma once
// Where the mixer's output goes. The mixer renders on the game thread, once a
// frame, exactly as many stereo frames as the frame's unscaled time spans,
// and submits them to its device. Headless runs (and tests) use the
// NullAudioDevice, which discards the sound (or captures it for measuring);
// the window uses SdlAudioDevice.
#include <cstdint>
#include <vector>

namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // Output frames per second; the mixer renders at this rate.
    virtual int sampleRate() const = 0;
    // `frames` interleaved stereo frames, values in -1..1.
    virtual void Submit(const float* samples, int frames) = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    static constexpr int kDefaultSampleRate = 48000;

    explicit NullAudioDevice(int sampleRate = kDefaultSampleRate) : rate_(sampleRate) {}
    const char* name() const override { return "null"; }
    int sampleRate() const override { return rate_; }
    void Submit(const float* samples, int frames) override;

    std::uint64_t framesSubmitted() const { return submitted_; }
    // Keeps what is submitted from now on, up to `maxSeconds` (then stops keeping).
    void StartCapture(float maxSeconds = 30.0f);
    void StopCapture() { capturing_ = false; }
    // Captured interleaved stereo samples.
    const std::vector<float>& captured() const { return captured_; }

private:
    int rate_;
    std::uint64_t submitted_ = 0;
    bool capturing_ = false;
    std::size_t captureLimit_ = 0;  // samples
    std::vector<float> captured_;
};

}  // namespace platform
