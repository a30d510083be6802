// Whether a unit may cast a magic kind: items that grant it, and the learned
// mask, required upgrade, level and costs otherwise. The command layer, the
// panel and the computer players ask these; nothing here changes the world.
#pragma once

#include <cstdint>

// Why AbilityCanUse said no.
inline constexpr int32_t ABILITY_NOT_LEARNED = 0;
inline constexpr int32_t ABILITY_NEEDS_UPGRADE = 1;
inline constexpr int32_t ABILITY_SHORT_OF_MANA = 2;
inline constexpr int32_t ABILITY_LEVEL_TOO_LOW = 3;
inline constexpr int32_t ABILITY_SHORT_OF_HP = 4;

// True when an item in one of the unit's four bag slots (tested in slot
// order) grants magic kind `kind` (a nonzero grant equal to it); *slot
// receives that slot, 0-3.
bool UnitHasItemKind(uint32_t unit, int32_t kind, int* slot = nullptr);

// True when an item grants the kind; otherwise the kind must be learned
// (kinds 0-31 only), its required upgrade researched by the owner, the
// unit's level at least the magic's, its mana at least the mana cost and its
// hit points above the hit-point cost. *reason says which test failed.
bool AbilityCanUse(uint32_t unit, int32_t kind, int32_t* reason = nullptr);

// Only the requirement tests of AbilityCanUse (the command panel's locked
// buttons): the magic's required upgrade researched by the unit's owner
// (else ABILITY_NEEDS_UPGRADE) and the unit's level at least the magic's
// (else ABILITY_LEVEL_TOO_LOW). Items, learning and costs are not asked.
bool AbilityRequirementsMet(uint32_t unit, int32_t kind, int32_t* reason = nullptr);
