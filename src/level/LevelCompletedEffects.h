#pragma once
// Decoration of the victory screen: one praise effect drawn at random for the
// level, and a level-completed object. Scene events on the dialog call
// showEffect and ShowCompleteEffect.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class LevelCompletedEffects : public platform::Behaviour {
public:
    // First created wins; a removed one counts as none.
    static inline platform::Ref<LevelCompletedEffects> instance;

    std::vector<platform::Ref<platform::GameObject>> GoodEffect;
    platform::Ref<platform::GameObject> LevelCompleted;
    int ran = 0;

    void Awake() override;
    void Start() override;

    void showEffect();
    void ShowCompleteEffect();
};

}  // namespace game
