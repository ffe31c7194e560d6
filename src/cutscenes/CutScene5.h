#pragma once
// A pause: the player and canvases away for time[0].
#include "cutscenes/CutSceneSequence.h"

namespace game {

class CutScene5 : public CutSceneSequence {
public:
    std::vector<Step> Shots() const override;
};

}  // namespace game
