// The worker pool: every task runs once per job, on a known slot, with its
// results seen by the caller; idle threads sleep.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/core/Workers.h"

using namespace platform;

namespace {

TEST(WorkersTest, EveryTaskRunsOnceOnASlotOfItsOwnAndTheCallerSeesItsResults) {
    for (int threads : {0, 1, 3}) {
        SCOPED_TRACE(threads);
        Workers pool(threads);
        ASSERT_EQ(pool.slots(), threads + 1);
        std::vector<int> runs, slotOf;
        for (int round = 0; round < 300; ++round) {
            const int count = (round * 7) % 40;  // 0, 1 and many tasks
            runs.assign(count, 0);
            slotOf.assign(count, -1);
            std::vector<std::atomic<int>> busy(pool.slots());  // tasks under way on each slot
            bool overlapped = false;
            if (round % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // threads fall asleep
            if (round % 3 == 0) pool.Wake();
            pool.Run(count, [&](int i, int slot) {
                if (busy[slot].fetch_add(1) != 0) overlapped = true;
                ++runs[i];  // plain writes: Run's return must publish them
                slotOf[i] = slot;
                busy[slot].fetch_sub(1);
            });
            EXPECT_FALSE(overlapped) << "two tasks at once on one slot, round " << round;
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(runs[i], 1) << "task " << i << " of round " << round;
                ASSERT_GE(slotOf[i], 0);
                ASSERT_LT(slotOf[i], pool.slots());
            }
        }
    }
}

TEST(WorkersTest, IdleThreadsSleep) {
    Workers pool(3);
    std::atomic<int> sum{0};
    pool.Run(64, [&](int i, int) { sum += i; });
    ASSERT_EQ(sum.load(), 63 * 64 / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the short spin after a job
    const std::clock_t before = std::clock();                     // CPU time of the whole process
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double cpu = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    EXPECT_LT(cpu, 0.05) << "threads spinning with no work";  // three spinning threads: 0.6 s
}

}  // namespace
