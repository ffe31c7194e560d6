#pragma once
// The sound card, through SDL. SDL's audio thread calls back for float stereo
// frames and takes them from a SampleQueue the game thread fills once a frame
// (see SampleQueue.h for how underruns and stalls are handled). Open it only
// where there is a device to open; headless runs use the NullAudioDevice.
//
//     std::string error;
//     if (auto dev = SdlAudioDevice::Open(48000, error)) mixer.SetDevice(std::move(dev));
//     else log.Warning("no sound: " + error);
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SampleQueue.h"

namespace platform {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr float kDefaultLatency = 0.06f;  // seconds queued before sound starts

    // Opens the default output device. Returns nullptr with `error` set when
    // SDL has no audio or no device.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, std::string& error, float latencySeconds = kDefaultLatency);
    ~SdlAudioDevice() override;

    const char* name() const override { return "sdl"; }
    int sampleRate() const override { return rate_; }
    void Submit(const float* samples, int frames) override { queue_.Push(samples, frames); }
    const SampleQueue& queue() const { return queue_; }

private:
    SdlAudioDevice(int rate, float latency);
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes);

    int rate_;
    SampleQueue queue_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace platform
