// The hand-off from the game thread to the sound card: the queue, and the SDL device pulling from it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/SampleQueue.h"
#include "platform/audio/SdlAudioDevice.h"

using namespace platform;

namespace {

// Stereo frames whose left value counts up from `first`.
std::vector<float> Ramp(int first, int frames) {
    std::vector<float> v(2 * static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        v[2 * i] = float(first + i);
        v[2 * i + 1] = -float(first + i);
    }
    return v;
}

TEST(SampleQueue, PrimesDropsTheOldestWhenFullAndFillsUnderrunsWithSilence) {
    SampleQueue q(/*capacityFrames=*/8, /*primeFrames=*/4);
    std::vector<float> out(2 * 8, 99.0f);

    q.Push(Ramp(1, 3).data(), 3);
    EXPECT_EQ(q.Pull(out.data(), 2), 0) << "not yet primed";
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(q.queuedFrames(), 3);

    q.Push(Ramp(4, 7).data(), 7);  // 10 frames into 8: frames 1 and 2 are dropped
    EXPECT_EQ(q.droppedFrames(), 2u);
    EXPECT_EQ(q.Pull(out.data(), 3), 3);
    EXPECT_EQ((std::vector<float>(out.begin(), out.begin() + 6)), (std::vector<float>{3, -3, 4, -4, 5, -5}));

    EXPECT_EQ(q.Pull(out.data(), 8), 5) << "what is left, then silence";
    EXPECT_EQ(out[8], 10.0f);
    EXPECT_EQ(out[10], 0.0f);
    EXPECT_EQ(out[15], 0.0f);
    EXPECT_EQ(q.underruns(), 1u);

    q.Push(Ramp(20, 2).data(), 2);  // after running dry it primes again
    EXPECT_EQ(q.Pull(out.data(), 1), 0);
    q.Push(Ramp(22, 2).data(), 2);
    EXPECT_EQ(q.Pull(out.data(), 1), 1);
    EXPECT_EQ(out[0], 20.0f);
}

TEST(SampleQueue, AConsumerThreadReceivesEveryFrameInOrder) {
    constexpr int kTotal = 200000, kChunk = 800;
    SampleQueue q(kTotal, 0);
    std::atomic<bool> done{false};
    std::vector<float> received;
    std::thread consumer([&] {
        std::vector<float> buf(2 * 512);
        while (true) {
            const bool finished = done.load();
            const int n = q.Pull(buf.data(), 512);
            received.insert(received.end(), buf.begin(), buf.begin() + 2 * n);
            if (finished && n == 0) break;
        }
    });
    for (int at = 0; at < kTotal; at += kChunk) q.Push(Ramp(at, kChunk).data(), kChunk);
    done = true;
    consumer.join();
    ASSERT_EQ(received.size(), 2u * kTotal);
    for (int i = 0; i < kTotal; ++i)
        if (received[2 * i] != float(i) || received[2 * i + 1] != -float(i)) FAIL() << "frame " << i;
}

}  // namespace

namespace {

// SDL's "dummy" driver runs a real device thread that discards the sound.
TEST(SdlAudioDevice, TheDeviceThreadDrainsWhatTheMixerSubmits) {
    setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
    std::string error;
    auto device = SdlAudioDevice::Open(48000, error, 0.02f);
    ASSERT_TRUE(device) << error;
    const std::vector<float> second(2 * 48000, 0.25f);
    device->Submit(second.data(), 48000);
    const int queued = device->queue().queuedFrames();
    EXPECT_GT(queued, 0);
    for (int i = 0; i < 200 && device->queue().queuedFrames() == queued; ++i) SDL_Delay(5);
    EXPECT_LT(device->queue().queuedFrames(), queued);
}

}  // namespace
