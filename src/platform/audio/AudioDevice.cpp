/*
 * Counts the frames handed to the null device and, while capturing, keeps them up to a limit.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>

namespace platform {

void NullAudioDevice::Submit(const float* samples, int frames) {
    if (frames <= 0) return;
    submitted_ += static_cast<std::uint64_t>(frames);
    if (!capturing_) return;
    // In samples, two per frame. Once the limit is reached room is 0 and nothing more is kept.
    const std::size_t room = captureLimit_ > captured_.size() ? captureLimit_ - captured_.size() : 0;
    const std::size_t n = std::min(room, static_cast<std::size_t>(frames) * 2);
    captured_.insert(captured_.end(), samples, samples + n);
}

void NullAudioDevice::StartCapture(float maxSeconds) {
    captured_.clear();
    capturing_ = true;
    captureLimit_ = static_cast<std::size_t>(std::max(0.0f, maxSeconds) * static_cast<float>(rate_)) * 2;
}

}  // namespace platform
