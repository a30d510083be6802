/*
 * Loads the weapon and the magic table with one set of functions. A small Table value points them
 * at the arrays, names, archive and bundle kind of one table, and the public functions merely
 * choose which. A member is read whole, parsed, registered in the stores and then written to its
 * slot, so a refused bundle never reaches the table.
 */
#include "world/types/weapon_tables.h"

#include <algorithm>
#include <vector>

#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/text/text_tables.h"
#include "world/records/weapon_bundle.h"
#include "world/types/bundle_registry.h"
#include "world/types/type_loader_hooks.h"

WeaponRecord gWeaponTable[WEAPON_COUNT];
MagicRecord gMagicTable[MAGIC_COUNT];
int32_t gWeaponOffsets[WEAPON_COUNT];
int32_t gMagicOffsets[MAGIC_COUNT];
int32_t gWeaponFirstSprite[WEAPON_COUNT];
int32_t gWeaponFirstSound[WEAPON_COUNT];
int32_t gMagicFirstSprite[MAGIC_COUNT];
int32_t gMagicFirstSound[MAGIC_COUNT];

namespace {

// One of the two tables.
struct Table {
  WeaponBundleKind kind;
  WeaponRecord* records;
  int32_t* offsets;
  int32_t* firstSprite;
  int32_t* firstSound;
  int32_t count;
  // The struct owns nothing: it refers to the global arrays and names, so writes through it change
  // the real table.
  const TextList& names;
  const char* archive;
};

Table Weapons() {
  return {WeaponBundleKind::kWeapon, gWeaponTable, gWeaponOffsets, gWeaponFirstSprite, gWeaponFirstSound,
          WEAPON_COUNT, gWeaponNames, WEAPON_ARCHIVE};
}
// Magic records are handled through WeaponRecord pointers, so both tables depend on sharing one
// record layout and size.
Table Magic() {
  return {WeaponBundleKind::kMagic, gMagicTable, gMagicOffsets, gMagicFirstSprite, gMagicFirstSound,
          MAGIC_COUNT, gMagicNames, MAGIC_ARCHIVE};
}

void Reset(const Table& t) {
  for (int32_t i = 0; i < t.count; ++i) {
    t.records[i] = WeaponRecord{};
    t.offsets[i] = i * static_cast<int32_t>(sizeof(WeaponRecord));
    t.firstSprite[i] = -1;
    t.firstSound[i] = -1;
  }
}

bool LoadBundle(const Table& t, const char* archive, uint32_t member, int32_t slot) {
  if (slot < 0 || slot >= t.count) return false;
  MemberBytes whole;
  if (!ReadWholeMember(archive, member, whole)) return false;
  const std::span<const uint8_t> bytes = whole.bytes();
  WeaponBundleLayout layout;
  // The sprite store checks every frame's rows as it takes it.
  if (WeaponBundleParse(bytes, t.kind, gTypeLoaderHooks.readSounds && SoundReady(), layout, false)) return false;
  int32_t firstSprite = -1, firstSound = -1;
  if (layout.empty) {
    // Just the version is cleared. The other fields of the old record stay, while both firsts
    // become -1 below.
    t.records[slot].version = 0;
  } else {
    BundleRegistry registry(bytes);
    // The palette is registered before the frames. A weapon without frames has none, but a magic
    // bundle carries one even then.
    if (layout.hasPalette && !registry.Palette(layout.palette)) return false;
    if (!registry.Frames(layout.frames, firstSprite) || !registry.Sounds(layout.sounds, firstSound)) return false;
    // Nothing after this can refuse the bundle. A return before it undoes the parts already
    // registered.
    registry.Keep();
    // Slots beyond the end of the name list keep the bundle's own name.
    if (static_cast<uint32_t>(slot) < t.names.Count()) {
      SetRecordName(layout.record.name, t.names.GetItem(static_cast<uint32_t>(slot)));
    }
    t.records[slot] = layout.record;
  }
  t.firstSprite[slot] = firstSprite;
  t.firstSound[slot] = firstSound;
  return true;
}

bool LoadTable(const Table& t) {
  // With records of 2780 bytes, slot 60 gets 166800. All offsets are set before loading, so a
  // failure does not leave them half filled.
  for (int32_t i = 0; i < t.count; ++i) t.offsets[i] = i * static_cast<int32_t>(sizeof(WeaponRecord));
  for (int32_t i = 0; i < t.count; ++i) {
    // The slots loaded before a failure stay loaded.
    if (!LoadBundle(t, t.archive, static_cast<uint32_t>(i), i)) return false;
  }
  return true;
}

}  // namespace

void WeaponTablesReset() {
  Reset(Weapons());
  Reset(Magic());
}

bool LoadWeaponTable() { return LoadTable(Weapons()); }
bool LoadMagicTable() { return LoadTable(Magic()); }

bool LoadWeaponBundle(const char* archive, uint32_t member, int32_t slot) {
  return LoadBundle(Weapons(), archive, member, slot);
}
bool LoadMagicBundle(const char* archive, uint32_t member, int32_t slot) {
  return LoadBundle(Magic(), archive, member, slot);
}
