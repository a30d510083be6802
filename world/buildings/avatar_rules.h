// The world's avatar-game rules: each tribe's avatar building in its
// builder's construction list, and the random item drops of dying neutral
// dinosaurs early in an avatar game on a map its author marked.
#pragma once

#include <cstdint>

#include "world/records/item_record.h"

// Builder unit type and avatar building type of tribe t (0-3).
inline constexpr int32_t AVATAR_BUILDERS[4] = {0, 16, 32, 48};
inline constexpr int32_t AVATAR_BUILDINGS[4] = {111, 127, 143, 159};
// The last tick at which a dying dinosaur may drop an item: 30 minutes.
inline constexpr uint32_t AVATAR_DROP_LAST_TICK = 39600;

// With the header's avatar-game flag set, appends each tribe's avatar
// building to its builder's list once (a full list stays as it is);
// without it, takes the building out of the list wherever it stands, the
// entries after it moving down.
void AvatarProductionSetup();

// A neutral unit died at (x, y): in an avatar game (not a scenario) on a map
// with an author mark, up to tick 39,600, picks one of the items flagged for
// random drops with one draw and drops it when a second draw bounded by its
// drop rate / 100 is at most 2. Both draws are made whenever an item is
// flagged, so every machine's generator advances alike. The unit is unused.
void AvatarPickDropItem(uint32_t unit, int32_t x, int32_t y);
