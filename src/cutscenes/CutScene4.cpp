/*
 * Lists four shots on set 0, one camera and wait each; only the last names a camera to switch off.
 */
#include "cutscenes/CutScene4.h"

#include "cutscenes/CutSceneFields.h"

namespace game {

std::vector<CutSceneSequence::Step> CutScene4::Shots() const {
    return {{.sceneOn = 0, .camOn = 0, .wait = 0},
            {.camOn = 1, .wait = 1},
            {.camOn = 2, .wait = 2},
            {.camOff = 2, .camOn = 3, .wait = 3}};
}

MECHA_COMPONENT(CutScene4) { DescribeCutScene(t); }

}  // namespace game
