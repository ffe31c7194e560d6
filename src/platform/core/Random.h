#pragma once
// The engine's one seedable random generator. Integer ranges are [a, b) and
// yield a when b == a; float ranges are [a, b] and may yield either bound.
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Integer in [a, b); a when b == a. With b < a the range is (b, a].
    int Range(int a, int b);
    // Float in [a, b], either bound included.
    float Range(float a, float b);
    // Float in [0, 1].
    float value();
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Quaternion rotation();

    std::uint64_t NextU64();

private:
    std::uint64_t state_[4];
    std::uint64_t seed_ = 1;
};

}  // namespace platform
