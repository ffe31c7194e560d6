/*
 * Lists three shots on set 0; the last switches camera 1 off as it switches camera 2 on.
 */
#include "cutscenes/CutScene6.h"

#include "cutscenes/CutSceneFields.h"

namespace game {

std::vector<CutSceneSequence::Step> CutScene6::Shots() const {
    return {{.sceneOn = 0, .camOn = 0, .wait = 0}, {.camOn = 1, .wait = 1}, {.camOff = 1, .camOn = 2, .wait = 2}};
}

MECHA_COMPONENT(CutScene6) { DescribeCutScene(t); }

}  // namespace game
