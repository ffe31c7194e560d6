#pragma once
// Two cameras over one set.
#include "cutscenes/CutSceneSequence.h"

namespace game {

class CutScene2 : public CutSceneSequence {
public:
    std::vector<Step> Shots() const override;
};

}  // namespace game
