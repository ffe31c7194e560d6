/*
 * Holds plain pointers to the listed images and sliders and builds the bars afresh on each
 * Collect, so an element must be removed before it is destroyed.
 */
#include "platform/ui/WorldBars.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace platform {

namespace {

// Fills the gap with the last entry, so nothing is shifted but the list order changes; an item
// that is not listed is ignored.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

WorldBar BarAt(const Behaviour& b, float fill) {
    WorldBar bar;
    const Transform& t = *b.transform();
    bar.position = t.position();
    // Scales the size WorldBar starts with; a negative x scale gives size 0 rather than a negative
    // one.
    bar.size *= std::max(0.0f, t.lossyScale().x);
    bar.fill = std::clamp(fill, 0.0f, 1.0f);
    return bar;
}

}  // namespace

void WorldBars::Add(Image* image) { images_.push_back(image); }
void WorldBars::Remove(Image* image) { Erase(images_, image); }
void WorldBars::Add(Slider* slider) { sliders_.push_back(slider); }
void WorldBars::Remove(Slider* slider) { Erase(sliders_, slider); }

void WorldBars::Collect(std::vector<WorldBar>& out) const {
    out.clear();
    for (const Image* image : images_) {
        if (!image->isActiveAndEnabled() || image->canvas()) continue;
        WorldBar bar = BarAt(*image, image->type == ImageType::Filled ? image->fillAmount() : 1);
        bar.color = image->color;
        out.push_back(bar);
    }
    // Slider bars keep the colour WorldBar starts with, as only images set one.
    for (const Slider* slider : sliders_)
        if (slider->isActiveAndEnabled() && !slider->gameObject()->GetComponentInParent<Canvas>())
            out.push_back(BarAt(*slider, slider->normalizedValue()));
}

}  // namespace platform
