#pragma once
// The wall clock the daily rewards run on, in whole UTC seconds since 1970.
// The game uses the system clock; tests and the automation interface use a
// clock they set by hand, so a day can pass in a line of code. A recorded
// run (and its replay) pins the system clock to the run's own calendar, so
// that the days it sees do not depend on when it is played.
#include <cstdint>
#include <functional>

namespace platform {

class RewardClock {
public:
    virtual ~RewardClock() = default;
    virtual std::int64_t Now() const = 0;
};

class SystemRewardClock final : public RewardClock {
public:
    std::int64_t Now() const override;
    // From now on every system clock answers `now()` (null: the real clock again).
    static void Pin(std::function<std::int64_t()> now);
    // Seconds added to the system clock for the whole process (the
    // executable's --clock-offset, so a test can let a day pass); default 0.
    static void SetOffset(std::int64_t seconds);
    static std::int64_t offset();
};

class ManualRewardClock final : public RewardClock {
public:
    explicit ManualRewardClock(std::int64_t start = 0) : now_(start) {}
    std::int64_t Now() const override { return now_; }
    void Set(std::int64_t utcSeconds) { now_ = utcSeconds; }
    void Advance(std::int64_t seconds) { now_ += seconds; }
    void AdvanceHours(double hours) { now_ += static_cast<std::int64_t>(hours * 3600.0); }

private:
    std::int64_t now_;
};

}  // namespace platform
