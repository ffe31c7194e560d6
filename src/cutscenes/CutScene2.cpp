/*
 * Lists two shots on set 0, each with the camera and wait of its own index.
 */
#include "cutscenes/CutScene2.h"

#include "cutscenes/CutSceneFields.h"

namespace game {

std::vector<CutSceneSequence::Step> CutScene2::Shots() const {
    return {{.sceneOn = 0, .camOn = 0, .wait = 0}, {.camOn = 1, .wait = 1}};
}

MECHA_COMPONENT(CutScene2) { DescribeCutScene(t); }

}  // namespace game
