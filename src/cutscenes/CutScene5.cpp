/*
 * Lists a single step that names no set or camera, only wait 0.
 */
#include "cutscenes/CutScene5.h"

#include "cutscenes/CutSceneFields.h"

namespace game {

std::vector<CutSceneSequence::Step> CutScene5::Shots() const { return {{.wait = 0}}; }

MECHA_COMPONENT(CutScene5) { DescribeCutScene(t); }

}  // namespace game
