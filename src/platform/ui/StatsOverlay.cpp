/*
 * Keeps the latest frame times in a ring and formats their mean beside the last frame's counts.
 * Recording goes on while hidden.
 */
#include "platform/ui/StatsOverlay.h"

#include <algorithm>
#include <cstdio>

namespace platform {

void StatsOverlay::Record(const Frame& frame) {
    // Once the ring is full, the newest time replaces the oldest: the 31st goes to slot 0.
    seconds_[recorded_ % kAveragedFrames] = frame.seconds;
    ++recorded_;
    last_ = frame;
}

std::string StatsOverlay::Text() const {
    if (!visible) return "";
    const int n = std::min(recorded_, kAveragedFrames);
    float total = 0;
    for (int i = 0; i < n; ++i) total += seconds_[i];
    const float ms = n > 0 ? total / static_cast<float>(n) * 1000.0f : 0.0f;
    char text[256];
    std::snprintf(text, sizeof text, "frame %.2f ms (%.0f fps)\ndraw calls %d\ntriangles %zu\nobjects %zu", ms,
                  ms > 0 ? 1000.0f / ms : 0.0f, last_.drawCalls, last_.triangles, last_.objects);
    return text;
}

}  // namespace platform
