#pragma once
// Three cameras over one set.
#include "cutscenes/CutSceneSequence.h"

namespace game {

class CutScene6 : public CutSceneSequence {
public:
    std::vector<Step> Shots() const override;
};

}  // namespace game
