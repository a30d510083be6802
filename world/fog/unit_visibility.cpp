/*
 * Answers who sees a unit by joining its owner's vision mask with per-player bits read from the
 * fog grids at the unit's cell. PlayerVisionMask is the base: the unit masks are shifted copies of
 * it, and the visibility tests probe one bit of it. Nothing here writes the grids, so the cell
 * answers are as fresh as the last marking.
 */
#include "world/fog/unit_visibility.h"

#include "world/fog/fog_grids.h"
#include "world/items/item_sums.h"
#include "world/orders/state_tables.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_bonus.h"

namespace {

constexpr uint32_t kGridPlayers = 9;
constexpr uint32_t kNeutralOwner = 8;
constexpr uint32_t kTypeDetector = 1;

uint32_t CellWord(const uint32_t* grid, uint32_t unit) {
  const int32_t i = UnitCellIndex(unit);
  return i < 0 ? 0 : grid[i];
}

}  // namespace

uint32_t PlayerVisionMask(uint32_t owner) {
  // The cut comes before callers shift the mask: a stored 0xFFFFFFF8 becomes 0x1F8, whose copy at
  // bit 18 ends at bit 26 instead of spilling into higher bits.
  if (owner < kNeutralOwner) return gPlayerSlots.visionMask[owner] & FOG_SEEING;
  return owner == kNeutralOwner ? 1u << kNeutralOwner : 0;
}

bool SharesVisionWithLocal(uint32_t owner) {
  const uint32_t local = gPlayerSlots.userPlayer;
  if (local < kGridPlayers) return (PlayerVisionMask(owner) >> local & 1) != 0;
  // A local player past the grids' players (a replay's viewer) sees what
  // every player whose vision mask names it sees; the grids' per-player bits
  // have no room for it, so its sight is only the local drawing's.
  return local < 32 && owner < kNeutralOwner && (gPlayerSlots.visionMask[owner] >> local & 1) != 0;
}

int32_t UnitCellIndex(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  // cellX and cellY hold the pixel origin of the unit's cell.
  const int32_t cx = r.cellX >> 5, cy = r.cellY >> 5;
  // The cast folds two checks into one: a cellX of -32 gives cell -1, which as unsigned lies far
  // above the limit.
  if (static_cast<uint32_t>(cx) >= MAP_MAX_CELLS || static_cast<uint32_t>(cy) >= MAP_MAX_CELLS) return -1;
  return MapCellIndex(cx, cy);
}

bool UnitVisibleTo(uint32_t unit, uint32_t player) {
  const UnitRecord& r = UnitAt(unit);
  if (!(r.status & STATUS_CLOAK) && !(r.toggles & TOGGLE_CLOAKED)) return true;
  return UnitVisibleByAlliance(unit, player);
}

bool UnitVisibleByAlliance(uint32_t unit, uint32_t player) {
  if (player >= kGridPlayers) return false;
  return (PlayerVisionMask(UnitAt(unit).owner) >> player & 1) != 0 || UnitCellSeenBy(unit, player);
}

bool UnitCellSeenBy(uint32_t unit, uint32_t player) {
  return player < kGridPlayers && (CellWord(gFogGrid1, unit) >> (FOG_DETECTION_SHIFT + player) & 1) != 0;
}

bool CellSeenNowBy(uint32_t unit, uint32_t player) {
  return player < kGridPlayers && (CellWord(gFogGrid3, unit) >> player & 1) != 0;
}

uint32_t UnitDetectionMask(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  if (r.life & LIFE_SUMMONED) return 0;
  const uint32_t mask = PlayerVisionMask(r.owner) << FOG_DETECTION_SHIFT;
  // Carried items are asked before the type, so their detection holds even while the unit merges
  // or its type has none; LIFE_SUMMONED overrides both.
  if (UnitItemDetect(unit) > 0) return mask;
  if (r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return 0;
  const bool detector =
      (gUnitTypes[r.type].abilityFlags & kTypeDetector) != 0 || UpgradeBonusFor(BONUS_DETECTION, r.owner, r.type) >= 1;
  if (!detector) return 0;
  if (StateFlagsOf(r.state) & STATE_FLAG_MERGING) return 0;
  if (r.life & LIFE_EFFECT_5) return 0;
  // The type test matters because bag[0] of a lower type is an ordinary slot, where 1 is simply
  // item 1.
  if (r.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) && r.bag[0] == 1) return 0;  // under construction
  return mask;
}

uint32_t UnitVisionMasks(uint32_t unit) {
  const uint32_t mask = PlayerVisionMask(UnitAt(unit).owner);
  return mask | mask << 16;
}
