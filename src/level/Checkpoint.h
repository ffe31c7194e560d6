#pragma once
// A checkpoint volume that raises a scene event when a body enters it.
#include "platform/core/Behaviour.h"
#include "platform/ui/UiEvent.h"

namespace game {

class Checkpoint : public platform::Behaviour {
public:
    platform::UiEvent CheckpointActivated;

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
