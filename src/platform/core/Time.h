#pragma once
// The game clock. Scaled time drives gameplay, delayed calls and routines;
// unscaled and real time keep going while the game is paused (time scale 0).
// The frame time is clamped to maximumDeltaTime so a stall cannot explode the
// simulation. The static accessors read the running engine.
#include <cstdint>

namespace platform {

struct TimeState {
    double time = 0;                  // scaled seconds since the engine started
    double unscaledTime = 0;          // unscaled, clamped
    double realtimeSinceStartup = 0;  // unscaled, not clamped
    double fixedTime = 0;             // scaled time of the last fixed step
    float deltaTime = 0;              // this frame, scaled and clamped
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Scaled frame time; inside FixedUpdate it is the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float step);
    static std::uint64_t frameCount();
    static TimeState& State();
};

// The global listener volume: every audio source's volume is multiplied by
// it, except sources that ignore it.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace platform
