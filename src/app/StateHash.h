#pragma once
// The state hash of a recorded run, taken at every whole second of game
// time: one sub-hash per part of the game's state, so that a replay that
// parts from its recording says which part went its own way.
//
//   alive      how many objects the scene holds (active or not), in decimal
//   objects    every object's name, tag and whether it is active, in hierarchy order
//   positions  the world position of every active object
//   health     every number field named like health or hp ("health", "enemyHealth", "HP", ...)
//   points     every number field named like points or score ("points", "totalScore", ...)
//   keys       every saved key with its type and value
//
// Sub-hashes are 64-bit FNV-1a of the exact values (floats by their bits),
// written as 16 hex digits.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

// The names of the sub-hashes, in the order they are written.
inline constexpr const char* kStateHashFields[] = {"alive", "objects", "positions", "health", "points", "keys"};

struct StateHash {
    int second = 0;
    std::uint64_t frame = 0;
    std::vector<std::pair<std::string, std::string>> fields;  // in the order of kStateHashFields
};

StateHash ComputeStateHash(platform::Engine& engine, int second);

// The names of the sub-hashes that differ (in order).
std::vector<std::string> DifferingFields(const StateHash& recorded, const StateHash& replayed);

// 64-bit FNV-1a, for the sub-hashes and the data version.
class Fnv1a {
public:
    void Add(const void* data, std::size_t size);
    void Add(const std::string& text) {
        Add(text.data(), text.size());
        Add("\0", 1);  // so that "ab"+"c" and "a"+"bc" differ
    }
    void Add(float v);
    void Add(std::int64_t v) { Add(&v, sizeof v); }
    std::uint64_t value() const { return h_; }
    std::string hex() const;

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace app
