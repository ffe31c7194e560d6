/*
 * Lets scene data set whether the mask's own graphic shows.
 */
#include "platform/ui/Mask.h"

#include "platform/core/Registry.h"

using platform::Mask;
MECHA_COMPONENT(Mask) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }
