#pragma once
// The component look-ups live in common/ now, shared by every game folder.
#include "common/ComponentOf.h"
