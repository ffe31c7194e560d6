#pragma once
// The engine tests run: seeded, and its log kept for the test to read instead
// of echoed to the console.
#include <cstdint>

#include "platform/core/Engine.h"

namespace testsupport {

class QuietEngine : public platform::Engine {
public:
    explicit QuietEngine(std::uint64_t seed = 1, float fixedDeltaTime = 0.02f)
        : Engine(platform::EngineConfig{.seed = seed, .fixedDeltaTime = fixedDeltaTime, .echoLog = false}) {}
};

}  // namespace testsupport
