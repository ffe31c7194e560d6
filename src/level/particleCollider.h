#pragma once
// The target volume of an open-world checkpoint. Its guidance lines are on
// from the first frame (except in task 5, which has none); when the player
// reaches it, it counts one event for the task's tracker, switches the lines
// off and removes itself from play.
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class AutoPathDrawer;

class particleCollider : public platform::Behaviour {
public:
    // The task whose target volumes draw no guidance lines.
    static constexpr int taskWithoutGuidance = 5;

    std::vector<platform::Ref<AutoPathDrawer>> pathdrawer;
    int levelNo = 0;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    void SetGuidance(bool on);
};

}  // namespace game
