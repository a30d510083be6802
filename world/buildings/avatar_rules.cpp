/*
 * Applies the rules special to avatar games: which buildings four builder types may construct, and
 * whether an item drops. Production setup edits the shared type table in place, so it can be run
 * again for either kind of game. The drop first checks its conditions, then makes one draw for the
 * item and one for the chance.
 */
#include "world/buildings/avatar_rules.h"

#include "world/items/item_table.h"
#include "world/map_objects/map_objects.h"
#include "world/random/game_random.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"

namespace {

constexpr uint32_t kListCapacity = 16;
constexpr int32_t kDropDraws = 100;  // the drop rate is counted in hundredths of a draw bound
constexpr int32_t kDropAtMost = 2;

// The first `count` entries, read no further than the list holds.
uint32_t Counted(uint32_t count) { return count < kListCapacity ? count : kListCapacity; }

// Adding twice changes nothing, and a full list is left as it is.
void AddBuilding(UnitTypeRecord& builder, int32_t building) {
  const uint32_t n = Counted(builder.buildableCount);
  for (uint32_t i = 0; i < n; ++i)
    if (builder.buildableTypes[i] == building) return;
  if (n >= kListCapacity) return;
  builder.buildableTypes[n] = building;
  builder.buildableCount = n + 1;
}

// Closes the gap and clears the freed entry: 7, 8, 9 without 8 becomes 7, 9, 0 with a count of 2.
void RemoveBuilding(UnitTypeRecord& builder, int32_t building) {
  const uint32_t n = Counted(builder.buildableCount);
  for (uint32_t j = 0; j < n; ++j) {
    if (builder.buildableTypes[j] != building) continue;
    for (uint32_t i = j; i + 1 < n; ++i) builder.buildableTypes[i] = builder.buildableTypes[i + 1];
    builder.buildableTypes[n - 1] = 0;
    builder.buildableCount = n - 1;
    return;
  }
}

}  // namespace

void AvatarProductionSetup() {
  const bool on = gMapHeaderBlock.avatarGame != 0;
  for (int t = 0; t < 4; ++t) {
    UnitTypeRecord& builder = gUnitTypes[AVATAR_BUILDERS[t]];
    // The removal matters too, since it takes out what an earlier avatar game added.
    if (on)
      AddBuilding(builder, AVATAR_BUILDINGS[t]);
    else
      RemoveBuilding(builder, AVATAR_BUILDINGS[t]);
  }
}

void AvatarPickDropItem(uint32_t, int32_t x, int32_t y) {
  if (gMapHeaderBlock.avatarGame == 0 || gMapHeaderBlock.mapSettings != 0 || gMapProperties.mapMark == 0 ||
      gMapHeaderBlock.tick > AVATAR_DROP_LAST_TICK)
    return;
  const int32_t count = gItemCount < ITEM_TABLE_CAPACITY ? gItemCount : ITEM_TABLE_CAPACITY;
  // Item 0 is "none"; the real items are 1 .. count - 1.
  int32_t flagged = 0;
  for (int32_t i = 1; i < count; ++i) flagged += (gItemTable[i].flags & ITEM_RANDOM_DROP) != 0;
  if (flagged < 1) return;
  // Drawn only once some item is flagged, so the bound is at least 1 and the loop below always
  // finds its item.
  const auto pick = static_cast<int32_t>(GameRandom(static_cast<uint32_t>(flagged)));
  int32_t chosen = -1;
  for (int32_t i = 1, seen = 0; i < count && chosen < 0; ++i) {
    if ((gItemTable[i].flags & ITEM_RANDOM_DROP) == 0) continue;
    if (seen++ == pick) chosen = i;
  }
  // A randomValue of 500 gives a bound of 5: of the draws 0 to 4, the three up to kDropAtMost drop
  // the item.
  const int32_t bound = gItemTable[chosen].randomValue / kDropDraws;
  const auto draw = static_cast<int32_t>(GameRandom(static_cast<uint32_t>(bound)));
  if (draw <= kDropAtMost) MapObjectDrop(chosen, x, y);
}
