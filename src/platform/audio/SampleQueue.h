#pragma once
// The hand-off between the game thread, which renders sound once a frame, and
// the audio device's thread, which asks for sound whenever its buffer runs
// low. A bounded ring of interleaved stereo frames behind a mutex:
//
// - Push never blocks for long and never grows the ring: when the ring is
//   full the oldest frames are dropped, so latency stays bounded after a
//   stall of the device.
// - Pull always fills the whole request: what is queued, then silence. After
//   running dry the queue "primes" again (answers silence until primeFrames
//   are queued), so a late frame gives one clean gap instead of a crackle of
//   tiny ones.
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class SampleQueue {
public:
    static constexpr int kChannels = 2;

    SampleQueue(int capacityFrames, int primeFrames);

    void Push(const float* samples, int frames);
    // Writes `frames` frames to `out`; returns how many were real sound.
    int Pull(float* out, int frames);

    int queuedFrames() const;
    std::uint64_t underruns() const;
    std::uint64_t droppedFrames() const;

private:
    mutable std::mutex mutex_;
    std::vector<float> ring_;
    int capacity_;
    int prime_;
    int head_ = 0;  // oldest frame
    int size_ = 0;  // frames queued
    bool priming_ = true;
    std::uint64_t underruns_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace platform
