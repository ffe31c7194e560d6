#pragma once
// The saved keys live in common/ now, shared by every game folder.
#include "common/SavedKeys.h"
