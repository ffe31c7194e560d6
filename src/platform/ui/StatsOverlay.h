#pragma once
// The statistics shown over the game with F3: frame time (averaged over the
// last frames, with the frames per second it makes), draw calls, triangles
// and objects. The renderer hands over its counts each frame; the text goes
// to CanvasBatcher::Build as its overlay.
#include <cstddef>
#include <string>

namespace platform {

class StatsOverlay {
public:
    static constexpr int kAveragedFrames = 30;

    struct Frame {
        float seconds = 0;
        int drawCalls = 0;
        std::size_t triangles = 0;
        std::size_t objects = 0;
    };

    bool visible = false;
    void Toggle() { visible = !visible; }

    void Record(const Frame& frame);
    // The overlay's lines, or "" while hidden.
    std::string Text() const;

private:
    float seconds_[kAveragedFrames] = {};
    int recorded_ = 0;
    Frame last_;
};

}  // namespace platform
