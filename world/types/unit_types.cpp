/*
 * Fills the unit type table from bundles and records where each type's sprites and sounds begin in
 * the global stores. A load reads a whole member, parses it into a layout, registers the parts
 * through a BundleRegistry and writes the table entry last. Loading the full table repeats this in
 * type order and may then hand over to the alternative death frames. The name table must be filled
 * beforehand for names to be taken from it.
 */
#include "world/types/unit_types.h"

#include <algorithm>
#include <vector>

#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/text/text_tables.h"
#include "world/records/unit_bundle.h"
#include "world/types/bundle_registry.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_sprite_set.h"

UnitTypeRecord gUnitTypes[UNIT_TYPE_COUNT];
int32_t gUnitTypeOffsets[UNIT_TYPE_COUNT];
int32_t gUnitFirstSprite[UNIT_TYPE_COUNT][UNIT_ACTION_COUNT];
int32_t gUnitFirstSound[UNIT_TYPE_COUNT][UNIT_SOUND_KIND_COUNT];

static_assert(sizeof(UnitTypeRecord) == 9404, "the type loader reads records of 9404 bytes");

void UnitTypesReset() {
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
    gUnitTypes[t] = UnitTypeRecord{};
    gUnitTypeOffsets[t] = t * static_cast<int32_t>(sizeof(UnitTypeRecord));
    std::fill(std::begin(gUnitFirstSprite[t]), std::end(gUnitFirstSprite[t]), -1);
    std::fill(std::begin(gUnitFirstSound[t]), std::end(gUnitFirstSound[t]), -1);
  }
}

namespace {

// Types beyond the end of the name table keep the name in their bundle.
void TakeName(UnitTypeRecord& record, int32_t type) {
  if (static_cast<uint32_t>(type) < gUnitTypeNames.Count()) {
    SetRecordName(record.name, gUnitTypeNames.GetItem(static_cast<uint32_t>(type)));
  }
}

}  // namespace

bool LoadUnitBundle(const char* archive, uint32_t member, int32_t type) {
  if (type < 0 || type >= UNIT_TYPE_COUNT) return false;
  MemberBytes whole;
  if (!ReadWholeMember(archive, member, whole)) return false;
  const std::span<const uint8_t> bytes = whole.bytes();
  const bool withSounds = gTypeLoaderHooks.readSounds && SoundReady();
  // The sprite store checks every frame's rows as it takes it.
  UnitBundleLayout layout;
  if (UnitBundleParse(bytes, withSounds, layout, false)) return false;

  // Kept in locals until all parts are accepted, so a refusal leaves the table's old indexes
  // alone.
  int32_t firstSprite[UNIT_ACTION_COUNT];
  int32_t firstSound[UNIT_SOUND_KIND_COUNT];
  std::fill(std::begin(firstSprite), std::end(firstSprite), -1);
  std::fill(std::begin(firstSound), std::end(firstSound), -1);
  if (layout.kind == UnitBundleKind::kFull) {
    // Leaving this block before Keep takes back what was registered so far, which is why the early
    // returns need no cleanup.
    BundleRegistry registry(bytes);
    if (!registry.Palette(layout.palette)) return false;
    for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
      // In an empty store, two frames for action 0 and one for action 3 give firsts 0 and 2. An
      // action without frames keeps -1.
      if (!registry.Frames(layout.frames[a], firstSprite[a])) return false;
    }
    for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
      if (!registry.Sounds(layout.sounds[s], firstSound[s])) return false;
    }
    registry.Keep();
  } else {
    // An empty type: no bundle, or the record alone, which is kept.
    layout.record.version = 0;
  }
  // Empty types take their name from the table as well.
  TakeName(layout.record, type);
  gUnitTypes[type] = layout.record;
  std::copy(std::begin(firstSprite), std::end(firstSprite), gUnitFirstSprite[type]);
  std::copy(std::begin(firstSound), std::end(firstSound), gUnitFirstSound[type]);
  return true;
}

bool LoadUnitTypes() {
  // Offsets are set for the whole table first, so they hold even when a load below fails.
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
    gUnitTypeOffsets[t] = t * static_cast<int32_t>(sizeof(UnitTypeRecord));
  }
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
    if (!LoadUnitBundle(UNIT_ARCHIVE, static_cast<uint32_t>(t), t)) return false;
    if (gTypeLoaderHooks.bootProgressStep) gTypeLoaderHooks.bootProgressStep();
  }
  // Comes after the loop because the alternative frames replace entries that the standard bundles
  // have registered.
  if (gTypeLoaderHooks.applySpriteSet && gTypeLoaderHooks.spriteSetWord &&
      (*gTypeLoaderHooks.spriteSetWord & SPRITE_SET_STANDARD) == 0) {
    // A failure leaves the standard frames in place; boot goes on.
    UnitSpriteSetAtBoot();
  }
  return true;
}

int32_t UnitDeathFrameCount(int32_t type) {
  // A record kept alone can still count death frames, so the version and the first sprite are
  // checked before its count is trusted.
  if (type < 0 || type >= UNIT_TYPE_COUNT || gUnitTypes[type].version == 0) return 0;
  if (gUnitFirstSprite[type][UNIT_DEATH_ACTION] < 0) return 0;
  return gUnitTypes[type].frameCount[UNIT_DEATH_ACTION];
}
