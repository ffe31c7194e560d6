#pragma once
// Clips the element's children to its box (a scroll area's viewport): what
// lies outside is not drawn. The element's own graphic is drawn only with
// showMaskGraphic. A ScrollRect clips its children in the same way.
#include "platform/core/Behaviour.h"

namespace platform {

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

}  // namespace platform
