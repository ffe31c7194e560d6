/*
 * Generates repeatable random numbers: a 64-bit seed is expanded into four state words, and every
 * draw steps that shared state. Integers, floats, points and rotations all come from NextU64, so
 * adding, removing or reordering draws changes what follows for a given seed. The shape samplers
 * draw until a candidate fits, so the number of draws they use varies.
 */
#include "platform/core/Random.h"

namespace platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    // x advances between calls, so the four words differ and the state cannot be all zero, where
    // the generator would stay stuck.
    for (auto& s : state_) s = SplitMix(x);
}

// xoshiro256**: fast, well distributed, and the same on every platform.
std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    // Range(5, 2) becomes 3 + Range(0, 3), giving 3, 4 or 5.
    if (b < a) return b + 1 + Range(0, a - b);  // (b, a]
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-shift with rejection: unbiased.
    const std::uint32_t threshold = static_cast<std::uint32_t>(0u - span) % span;
    for (;;) {
        const std::uint64_t m = (NextU64() >> 32) * span;
        if (static_cast<std::uint32_t>(m) >= threshold)
            return static_cast<int>(a + static_cast<std::int64_t>(m >> 32));
    }
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 are reachable.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        const float len = glm::length(p);
        if (len > 1e-3f) return p / len;
    }
}

Quaternion Random::rotation() {
    for (;;) {
        Vector4 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        const float len = glm::length(v);
        // Dropping points outside the unit ball keeps the cube's corners from favouring some
        // rotations; a near-zero length would make the division unreliable.
        if (len > 1e-3f && len <= 1.0f) return Quaternion{v.w / len, v.x / len, v.y / len, v.z / len};
    }
}

}  // namespace platform
