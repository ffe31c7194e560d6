#pragma once
// Four cameras over one set.
#include "cutscenes/CutSceneSequence.h"

namespace game {

class CutScene4 : public CutSceneSequence {
public:
    std::vector<Step> Shots() const override;
};

}  // namespace game
