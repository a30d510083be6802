/*
 * Tests a record field by field and returns the name of the first field that fails, or nullptr, so
 * the order of the tests decides which of several faults is reported. The helpers test half-open
 * ranges, counted lists and lists ended by -1. Nothing is corrected or clamped here.
 */
#include "world/records/record_checks.h"

#include "platform/records/field_copy.h"

namespace {

// The upper end is excluded, so a caller whose limit is itself allowed passes limit + 1. The
// 64-bit parameters take signed and unsigned 32-bit fields without changing their value.
bool Within(int64_t v, int64_t low, int64_t end) { return v >= low && v < end; }

// A count and the first `count` entries of its list: the count fits the list
// and every entry is below `limit`. Lists are aligned copies of the packed
// fields.
template <class T, size_t N>
bool ListFits(uint32_t count, const std::array<T, N>& list, int32_t limit) {
  // Must come before the loop, which would otherwise read past the list. A negative stored count
  // arrives as a huge unsigned one and is refused here too.
  if (count > N) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!Within(list[i], 0, limit)) return false;
  }
  return true;
}

// A list of `N` entries that holds -1 somewhere, taking every `stride`th.
template <size_t N>
bool EndsInside(const std::array<int32_t, N>& list, size_t stride = 1) {
  // With stride 2 only positions 0, 2, 4 and so on can end the list; a -1 at an odd position does
  // not count.
  for (size_t i = 0; i < N; i += stride) {
    if (list[i] == -1) return true;
  }
  return false;
}

}  // namespace

const char* UnitTypeRecordFault(const UnitTypeRecord& r) {
  if (!ListFits(r.requiredCount, FEN_FIELD_COPY(r, requiredTypes), UNIT_TYPE_COUNT)) return "requiredTypes";
  if (!ListFits(r.buildableCount, FEN_FIELD_COPY(r, buildableTypes), UNIT_TYPE_COUNT)) return "buildableTypes";
  if (!ListFits(r.producibleCount, FEN_FIELD_COPY(r, producibleTypes), UNIT_TYPE_COUNT)) return "producibleTypes";
  if (!ListFits(r.upgradeCount, FEN_FIELD_COPY(r, upgradeTypes), UPGRADE_COUNT)) return "upgradeTypes";
  if (!ListFits(r.itemCount, FEN_FIELD_COPY(r, itemTypes), ITEM_COUNT)) return "itemTypes";
  // -1 passes as well as the numbers 0 to WEAPON_COUNT - 1.
  if (!Within(r.groundWeapon, -1, WEAPON_COUNT)) return "groundWeapon";
  if (!Within(r.airWeapon, -1, WEAPON_COUNT)) return "airWeapon";
  if (r.mirrorDirections != 0 && r.mirrorDirections != 9) return "mirrorDirections";
  if (!Within(r.fireBlend, 0, BLIT_MODE_COUNT)) return "fireBlend";
  if (!Within(r.explosionBlend, 0, BLIT_MODE_COUNT)) return "explosionBlend";
  for (uint8_t mode : FEN_FIELD_COPY(r, completeBlend)) {
    // The mode is unsigned, so the upper bound is enough.
    if (mode >= BLIT_MODE_COUNT) return "completeBlend";
  }
  for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
    // Allows 0 to 64 steps; the frame count below has no upper limit here.
    if (!Within(r.aniLength[a], 0, 65)) return "aniLength";
    if (r.frameCount[a] < 0) return "frameCount";
  }
  for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
    if (r.soundCount[s] < 0) return "soundCount";
  }
  if (!EndsInside(FEN_FIELD_COPY(r, attackPoints))) return "attackPoints";
  if (!EndsInside(FEN_FIELD_COPY(r, attackSoundSteps))) return "attackSoundSteps";
  return nullptr;
}

const char* WeaponRecordFault(const WeaponRecord& r) {
  if (r.frameCount < 0) return "frameCount";
  if (r.soundCount < 0) return "soundCount";
  if (!Within(r.startBlit, 0, BLIT_MODE_COUNT)) return "startBlit";
  if (!Within(r.moveBlit, 0, BLIT_MODE_COUNT)) return "moveBlit";
  if (!Within(r.hitBlit, 0, BLIT_MODE_COUNT)) return "hitBlit";
  // The + 1 lets a count fill its order list exactly.
  if (!Within(r.startFrames, 0, WEAPON_ORDER_SIZE + 1)) return "startFrames";
  if (!Within(r.moveFrames, 0, WEAPON_ORDER_SIZE + 1)) return "moveFrames";
  if (!Within(r.hitFrames, 0, WEAPON_ORDER_SIZE + 1)) return "hitFrames";
  if (!Within(r.strikeFrameCount, 0, WEAPON_ORDER_SIZE + 1)) return "strikeFrameCount";
  if (!Within(r.upgradeNo, -1, UPGRADE_COUNT)) return "upgradeNo";
  if (!EndsInside(FEN_FIELD_COPY(r, hitSounds), 2)) return "hitSounds";
  return nullptr;
}

const char* ItemRecordFault(const ItemRecord& r) {
  // Only the count is tested, not the listed types as for units: 32 passes, 33 and -1 do not.
  if (!Within(r.requiredCount, 0, ITEM_REQUIRED_CAPACITY + 1)) return "requiredCount";
  if (!Within(r.unitCount, 0, ITEM_UNIT_TYPE_CAPACITY + 1)) return "unitCount";
  return nullptr;
}

const char* UpgradeRecordFault(const UpgradeRecord& r) {
  // Both lists have the same capacity, and a count equal to it passes.
  if (!Within(r.unitCount, 0, UPGRADE_TYPE_CAPACITY + 1)) return "unitCount";
  if (!Within(r.buildingCount, 0, UPGRADE_TYPE_CAPACITY + 1)) return "buildingCount";
  return nullptr;
}
