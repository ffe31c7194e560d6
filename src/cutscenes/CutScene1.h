#pragma once
// Five shots over four sets.
#include "cutscenes/CutSceneSequence.h"

namespace game {

class CutScene1 : public CutSceneSequence {
public:
    std::vector<Step> Shots() const override;
};

}  // namespace game
