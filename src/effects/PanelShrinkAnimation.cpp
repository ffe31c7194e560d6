/*
 * Closes a panel in two stages: closepanel tweens the scale to zero, and the tween's completion
 * names close, which deactivates the object.
 */
#include "effects/PanelShrinkAnimation.h"

#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"

namespace game {

void PanelShrinkAnimation::closepanel() {
    // A repeated call during the shrink must not save the half-shrunk scale as the open one.
    if (!shrinking_) openScale_ = transform()->localScale();
    shrinking_ = true;
    platform::Tween::ScaleTo(gameObject(), {0, 0, 0}, 0.5f).SetIgnoreTimeScale(true).OnComplete("close");
}

void PanelShrinkAnimation::close() {
    if (shrinking_) transform()->SetLocalScale(openScale_);
    shrinking_ = false;
    gameObject()->SetActive(false);
}

MECHA_COMPONENT(PanelShrinkAnimation) {
    t.Op("closepanel", &PanelShrinkAnimation::closepanel);
    t.Op("close", &PanelShrinkAnimation::close);
}

}  // namespace game
