/*
 * Lists five shots for CutSceneSequence, camera and wait index rising together. The second stays
 * on set 0, so from there the set index trails by one.
 */
#include "cutscenes/CutScene1.h"

#include "cutscenes/CutSceneFields.h"

namespace game {

std::vector<CutSceneSequence::Step> CutScene1::Shots() const {
    return {{.sceneOn = 0, .camOn = 0, .wait = 0},
            {.camOn = 1, .wait = 1},
            {.allSceneOff = true, .sceneOn = 1, .camOn = 2, .wait = 2},
            {.allSceneOff = true, .sceneOn = 2, .camOn = 3, .wait = 3},
            {.allSceneOff = true, .sceneOn = 3, .camOn = 4, .wait = 4}};
}

MECHA_COMPONENT(CutScene1) { DescribeCutScene(t); }

}  // namespace game
