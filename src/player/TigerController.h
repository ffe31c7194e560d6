#pragma once
// The tiger form: the dinosaur's controller under its own name, with the
// same fields, attacks, timings and button lock.
#include "player/DinoController.h"

namespace game {

class TigerController : public DinoController {};

}  // namespace game
