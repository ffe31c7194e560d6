/*
 * Hides the listed canvases and lowers the music on enable, and undoes both on disable; lowered_
 * is true only while restoreVolume_ holds a volume still to be put back.
 */
#include "ads/RewardClaimCanvas.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace game {

void RewardClaimCanvas::OnEnable() {
    Steps steps;
    steps.Shown("hidecanvas", hidecanvas, false);
    steps.Run("mainmenuBG", [&] {
        platform::AudioSource& music = mainmenuBG.Checked();
        restoreVolume_ = music.volume;
        lowered_ = true;
        music.volume = kLoweredVolume;
    });
    steps.Finish();
}

void RewardClaimCanvas::OnDisable() {
    Steps steps;
    steps.Run("mainmenuBG", [&] {
        // Without a saved volume, restoreVolume_ could still be its initial 0 and would mute the
        // music.
        if (!lowered_) return;
        lowered_ = false;
        mainmenuBG->volume = restoreVolume_;
    });
    steps.Shown("hidecanvas", hidecanvas, true);
    steps.Finish();
}

MECHA_COMPONENT(RewardClaimCanvas) {
    t.Field("hidecanvas", &RewardClaimCanvas::hidecanvas);
    t.Field("mainmenuBG", &RewardClaimCanvas::mainmenuBG);
}

}  // namespace game
