/*
 * Static shortcuts to the clock and listener volume of the current engine, which hold no state of
 * their own and look the engine up on every call.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

TimeState& Time::State() { return Engine::Current().time(); }
float Time::deltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
// The clock is a double; as a float it grows coarse, with steps of about 0.008 s at 100,000 s. Use
// timeAsDouble for long sessions.
float Time::time() { return static_cast<float>(State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::timeScale() { return State().timeScale; }
// Negative scales become 0, so scaled time cannot run backwards.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
// Keeps the step above zero: 0 is stored as 0.0001.
void Time::SetFixedDeltaTime(float step) { State().fixedDeltaTime = std::max(1e-4f, step); }
std::uint64_t Time::frameCount() { return State().frameCount; }

float AudioListener::volume() { return Engine::Current().listenerVolume(); }
void AudioListener::SetVolume(float volume) { Engine::Current().SetListenerVolume(volume); }

}  // namespace platform
