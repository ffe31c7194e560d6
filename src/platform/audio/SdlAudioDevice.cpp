/*
 * Opens an SDL output device whose callback drains a SampleQueue, while Submit fills that queue
 * from the caller's side. Open validates its arguments, starts SDL's audio subsystem, builds the
 * object, opens the device and then unpauses it. Each failure undoes the steps already taken, and
 * the destructor undoes them after success.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <algorithm>

namespace platform {

namespace {
constexpr Uint16 kCallbackFrames = 1024;
}

// Sound starts once `latency` seconds are queued, and the ring holds four times that, but at least
// 4096 frames. At 48000 Hz and 0.06 s that is 2880 frames to start and 11520 in all.
SdlAudioDevice::SdlAudioDevice(int rate, float latency)
    : rate_(rate),
      queue_(std::max(4096, static_cast<int>(latency * 4.0f * static_cast<float>(rate))),
             static_cast<int>(latency * static_cast<float>(rate))) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, std::string& error, float latencySeconds) {
    // The latency test is written as a negated range so that NaN, which fails every comparison, is
    // rejected too.
    if (sampleRate < 8000 || sampleRate > 192000 || !(latencySeconds > 0.0f && latencySeconds <= 1.0f)) {
        error = "sample rate " + std::to_string(sampleRate) + " or latency " + std::to_string(latencySeconds) +
                " s out of range (8000..192000, 0..1 s)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("the audio system did not start (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice(sampleRate, latencySeconds));
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = SampleQueue::kChannels;
    want.samples = kCallbackFrames;
    want.callback = &SdlAudioDevice::Callback;
    // SDL keeps this raw pointer. It stays valid when the unique_ptr is moved to the caller, since
    // the object itself does not move.
    want.userdata = dev.get();
    // Float stereo at our rate, whatever the hardware wants: SDL converts.
    // The device opens paused, so the callback cannot run before it is ready.
    SDL_AudioSpec have{};
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // The destructor skips its cleanup while device_ is 0, so the subsystem has to be released
    // here. The error text is read first, before another SDL call can change it.
    if (dev->device_ == 0) {
        error = std::string("no audio output device (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SDLCALL SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * SampleQueue::kChannels);
    dev->queue_.Pull(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform
