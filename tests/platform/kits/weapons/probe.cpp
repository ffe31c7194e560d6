/*
 * Registers both test receivers as components whose ApplyDamage can be called by name.
 */
#include "platform/core/Registry.h"
#include "weapons_fixture.h"

using weapons_test::DamageProbe;
MECHA_COMPONENT(DamageProbe) { t.Op("ApplyDamage", &DamageProbe::ApplyDamage); }

using weapons_test::DamageRelay;
MECHA_COMPONENT(DamageRelay) { t.Op("ApplyDamage", &DamageRelay::ApplyDamage); }
