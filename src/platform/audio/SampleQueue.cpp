/*
 * Moves interleaved stereo frames from a pushing thread to a pulling one through a ring of fixed
 * size. Push overwrites the oldest frames when there is no room, and Pull hands out what is queued
 * and pads the rest with silence. Both take the mutex, as do the counters' readers, so head, size
 * and the priming flag change together. The queue starts in priming and returns to it whenever a
 * Pull comes up short.
 */
#include "platform/audio/SampleQueue.h"

#include <algorithm>

namespace platform {

SampleQueue::SampleQueue(int capacityFrames, int primeFrames)
    : ring_(static_cast<std::size_t>(std::max(1, capacityFrames)) * kChannels),
      capacity_(std::max(1, capacityFrames)),
      prime_(std::clamp(primeFrames, 0, std::max(1, capacityFrames))) {}

void SampleQueue::Push(const float* samples, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    if (frames > capacity_) {  // only the newest part fits
        dropped_ += static_cast<std::uint64_t>(frames - capacity_);
        samples += static_cast<std::size_t>(frames - capacity_) * kChannels;
        frames = capacity_;
    }
    // With capacity 4, 3 queued and 2 arriving, overflow is 1: the head skips one frame, size
    // falls to 2 and ends at 4. Moving the head before the tail is worked out keeps the new frames
    // from landing on queued ones.
    const int overflow = size_ + frames - capacity_;
    if (overflow > 0) {
        head_ = (head_ + overflow) % capacity_;
        size_ -= overflow;
        dropped_ += static_cast<std::uint64_t>(overflow);
    }
    int tail = (head_ + size_) % capacity_;
    for (int i = 0; i < frames; ++i) {
        ring_[static_cast<std::size_t>(tail) * kChannels] = samples[i * kChannels];
        ring_[static_cast<std::size_t>(tail) * kChannels + 1] = samples[i * kChannels + 1];
        tail = tail + 1 == capacity_ ? 0 : tail + 1;
    }
    size_ += frames;
}

int SampleQueue::Pull(float* out, int frames) {
    if (frames <= 0) return 0;
    std::lock_guard lock(mutex_);
    // Silence answered while priming is not counted as an underrun; the count rises just once,
    // when a running queue falls short. A Pull that empties the ring exactly is still a full
    // answer and does not restart priming.
    if (priming_ && size_ >= prime_) priming_ = false;
    int real = 0;
    if (!priming_) {
        real = std::min(frames, size_);
        for (int i = 0; i < real; ++i) {
            out[i * kChannels] = ring_[static_cast<std::size_t>(head_) * kChannels];
            out[i * kChannels + 1] = ring_[static_cast<std::size_t>(head_) * kChannels + 1];
            head_ = head_ + 1 == capacity_ ? 0 : head_ + 1;
        }
        size_ -= real;
        if (real < frames) {
            ++underruns_;
            priming_ = true;
        }
    }
    std::fill(out + static_cast<std::size_t>(real) * kChannels, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    return real;
}

int SampleQueue::queuedFrames() const {
    std::lock_guard lock(mutex_);
    return size_;
}
std::uint64_t SampleQueue::underruns() const {
    std::lock_guard lock(mutex_);
    return underruns_;
}
std::uint64_t SampleQueue::droppedFrames() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace platform
