#pragma once
// Images and sliders that stand outside any canvas (an enemy's
// "HealthCanvas" object above its head) are drawn in the world as bars:
// an image's fill amount (1 unless it is Filled) in its colour, a slider's
// normalised value in red, 1.6 m by 0.16 m times the object's scale, facing
// the camera. The images and sliders list themselves here while enabled.
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/WorldBar.h"

namespace platform {

class Engine;
class Image;
class Slider;

class WorldBars : public EngineSystem {
public:
    explicit WorldBars(Engine&) {}
    void Add(Image* image);
    void Remove(Image* image);
    void Add(Slider* slider);
    void Remove(Slider* slider);
    // Replaces `out` with the bars of the enabled ones of active objects outside any canvas.
    void Collect(std::vector<WorldBar>& out) const;

private:
    std::vector<Image*> images_;
    std::vector<Slider*> sliders_;
};

}  // namespace platform
