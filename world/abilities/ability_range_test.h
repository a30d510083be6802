// Whether a caster stands close enough to cast: the casting states walk
// until this says in range, and give up when it says invalid.
#pragma once

#include <cstdint>

#include "world/targeting/target_rules.h"

// Magic kind `kind` cast by `caster` at its `target` and its cast point
// (`orderX`, `orderY`). Teleport is always in range; the link measures
// centres against its own radius; the others measure from the caster's
// position against its type's sight, to the point or to the target as the
// magic's target kind asks. A kind of 46 or more, or a target the magic
// cannot take (none, dead, unattackable, or a corpse whose death has played
// out), is invalid.
TargetRange AbilityRangeTest(int32_t kind, uint32_t caster);
