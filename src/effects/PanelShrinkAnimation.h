#pragma once
// A panel that shrinks to nothing in half a second and then hides. Its scale is
// put back as it hides, so the panel shows at full size when opened again.
// Runs on real time, so it closes a paused dialog too.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace game {

class PanelShrinkAnimation : public platform::Behaviour {
public:
    void closepanel();
    void close();

private:
    platform::Vector3 openScale_{1};
    bool shrinking_ = false;
};

}  // namespace game
