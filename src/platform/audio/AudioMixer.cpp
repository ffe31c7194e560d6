/*
 * Sums the registered sources into one stereo block per game frame and submits it to the device.
 * OnRender turns elapsed time into whole frames; Render clears the buffer, lets each source add
 * itself and limits the sum. Sources whose reference has gone empty are dropped at the next
 * Render.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace platform {

AudioMixer::AudioMixer(Engine& engine) : engine_(engine), device_(std::make_unique<NullAudioDevice>()) {}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    // The carried fraction was measured at the old device's rate.
    pending_ = 0;
}

void AudioMixer::Add(AudioSource& source) {
    for (const auto& s : sources_)
        if (s.get() == &source) return;
    sources_.emplace_back(&source);
}

void AudioMixer::Remove(AudioSource& source) {
    std::erase_if(sources_, [&source](const Ref<AudioSource>& s) { return s.identity() == &source; });
}

void AudioMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    const int rate = device_->sampleRate();
    const float listener = engine_.listenerVolume();
    for (const auto& s : sources_) s.get()->Mix(out, frames, rate, listener);
    // Limited only after all sources are in: 0.8 + 0.7 - 0.6 gives 0.9, which limiting along the
    // way would distort.
    for (std::size_t i = 0, n = static_cast<std::size_t>(frames) * kChannels; i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    rendered_ += static_cast<std::uint64_t>(frames);
}

std::vector<float> AudioMixer::Render(float seconds) {
    const int frames = static_cast<int>(std::lround(std::max(0.0f, seconds) * static_cast<float>(sampleRate())));
    std::vector<float> out(static_cast<std::size_t>(frames) * kChannels);
    Render(out.data(), frames);
    return out;
}

void AudioMixer::OnRender() {
    pending_ += static_cast<double>(engine_.time().unscaledDeltaTime) * device_->sampleRate();
    // At 48000 Hz, 1/144 s is 333.33 frames: 333 are rendered and 0.33 carried, so about every
    // third block has 334.
    const int frames = static_cast<int>(pending_);
    if (frames <= 0) return;
    pending_ -= frames;
    block_.resize(static_cast<std::size_t>(frames) * kChannels);
    Render(block_.data(), frames);
    device_->Submit(block_.data(), frames);
}

}  // namespace platform
