/*
 * Moves five tables of records between a map's archive members, a default and a working copy in
 * memory, and the master tables. OverridesAlloc comes first, because the later loops and the
 * expected member sizes follow the sizes it sets. Reading a map replaces working copies, applying
 * pushes the flagged ones into the master tables, and restoring writes the defaults back. The
 * defaults are themselves captured from the master tables, so a capture must happen while no
 * overrides are applied. Forces carry no flag: they are copied to gForces, and the players' masks
 * are set from the working copy.
 */
#include "world/overrides/overrides.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

OverrideTables gOverrides;
ForceRecord gForces[FORCE_COUNT];
uint8_t gUnitAvailabilityTable[PLAYER_COUNT][UNIT_TYPE_COUNT];

namespace {

constexpr uint32_t MEMBER_GROWTH_STEP = 50;

// The unit override's fields and the type record's fields they stand for,
// one by one: the two layouts differ in order and width.
struct FieldPair {
  uint32_t override;
  uint32_t type;
  uint32_t size;
};
// The size is that of the type record's field, so where the override's field is wider only its
// first bytes are copied, the low part of a number on a little-endian machine.
#define FEN_PAIR(o, t) {offsetof(UnitOverride, o), offsetof(UnitTypeRecord, t), sizeof(UnitTypeRecord::t)}
// Capture, apply and restore all walk this list, so a type field without a pair here is neither
// overridden nor restored.
const FieldPair kUnitFields[] = {
    FEN_PAIR(name, name),
    FEN_PAIR(hp, hp),
    FEN_PAIR(mp, mp),
    FEN_PAIR(op, op),
    FEN_PAIR(dp, dp),
    FEN_PAIR(buildTime, buildTime),
    FEN_PAIR(berryCost, berryCost),
    FEN_PAIR(waterCost, waterCost),
    FEN_PAIR(hpShare, hpShare),
    FEN_PAIR(opShare, opShare),
    FEN_PAIR(dpShare, dpShare),
    FEN_PAIR(mpShare, mpShare),
    FEN_PAIR(vpShare, vpShare),
    FEN_PAIR(hpGainPercent, hpGainPercent),
    FEN_PAIR(mpGainPercent, mpGainPercent),
    FEN_PAIR(pointFormula[0], pointFormulaKind),
    FEN_PAIR(pointFormula[1], pointFormulaBase),
    FEN_PAIR(pointFormula[2], pointFormulaValue1),
    FEN_PAIR(pointFormula[3], pointFormulaValue2),
    FEN_PAIR(expStep, expStep),
    FEN_PAIR(expBase, expBase),
    FEN_PAIR(levelSteps[0], attackSpeedStep),
    FEN_PAIR(levelSteps[1], rangeStep),
    FEN_PAIR(levelSteps[2], moveSpeedStep),
    FEN_PAIR(levelSteps[3], sightStep),
    FEN_PAIR(levelSteps[4], magicAttackStep),
    FEN_PAIR(levelSteps[5], poisonStep),
    FEN_PAIR(levelCaps[0], rangeMax),
    FEN_PAIR(levelCaps[1], moveSpeedMax),
    FEN_PAIR(levelCaps[2], sightMax),
    FEN_PAIR(levelCaps[3], magicAttackMax),
    FEN_PAIR(levelCaps[4], poisonMax),
};
#undef FEN_PAIR

void UnitToType(const UnitOverride& o, UnitTypeRecord& t) {
  for (const FieldPair& f : kUnitFields)
    std::memcpy(reinterpret_cast<uint8_t*>(&t) + f.type, reinterpret_cast<const uint8_t*>(&o) + f.override, f.size);
}
void TypeToUnit(const UnitTypeRecord& t, UnitOverride& o) {
  for (const FieldPair& f : kUnitFields)
    std::memcpy(reinterpret_cast<uint8_t*>(&o) + f.override, reinterpret_cast<const uint8_t*>(&t) + f.type, f.size);
}

// Availability is stored by player, then type, while the record holds one type's flags for all
// players, so this fills a column of the table.
void WriteUnit(int32_t t, const UnitOverride& o) {
  for (int p = 0; p < PLAYER_COUNT; ++p) gUnitAvailabilityTable[p][t] = o.buildable[p];
  UnitToType(o, gUnitTypes[t]);
}
void WriteWeapon(int32_t w, const WeaponOverride& o) {
  std::memcpy(gWeaponTable[w].advantageDamage, o.advantageDamage, sizeof o.advantageDamage);
}
void WriteMagic(int32_t m, const MagicOverride& o) {
  gMagicTable[m].hpCost = o.hpCost;
  gMagicTable[m].mpCost = o.mpCost;
  gMagicTable[m].upgradeNo = o.upgradeNo;
  gMagicTable[m].needLevel = o.needLevel;
}

// Force 0 starts with all eight player bits (255) and the others with none, so by default everyone
// is in one force.
ForceRecord DefaultForce(int32_t i) {
  ForceRecord f{};
  f.members = i == 0 ? 255u : 0u;
  f.allies = f.alliedVictory = f.randomStart = f.sharedVision = 1;
  return f;
}

// The capacity is the length of the matching master table; the check keeps later loops, which use
// one index for both, inside it. A count of 0 is accepted and gives empty tables.
template <class T>
bool Resize(OverrideTable<T>& t, int32_t count, int32_t capacity) {
  if (count < 0 || count > capacity) return false;
  t.defaults.assign(static_cast<size_t>(count), T{});
  t.working.assign(static_cast<size_t>(count), T{});
  return true;
}

// The member is the raw bytes of the records with no count stored, which is why reading can only
// check the total size.
template <class T>
bool AddMember(std::string_view path, const char* name, const std::vector<T>& records) {
  return ArchiveAddEntry(path, name, records.data(), static_cast<uint32_t>(records.size() * sizeof(T)), MEMBER_GROWTH_STEP,
                         ARCHIVE_ZLIB);
}

// Reads a member of exactly the table's size into `out`: 1 read, 2 missing or
// of another size, 0 failed.
template <class T>
int32_t ReadMember(std::string_view path, uint32_t index, std::vector<T>& out, size_t count, plat::fs::Origin origin) {
  // The negative result has to be tested before the cast, which would turn it into a huge unsigned
  // size.
  const int64_t size = ArchiveEntrySize(path, index, origin);
  if (size < 0 || static_cast<uint64_t>(size) != count * sizeof(T)) return 2;
  out.assign(count, T{});
  return ArchiveReadEntry(path, index, out.data(), origin) ? 1 : 0;
}

}  // namespace

bool OverridesAlloc(const OverrideCounts& c) {
  if (!Resize(gOverrides.forces, c.forces, FORCE_COUNT) || !Resize(gOverrides.units, c.units, UNIT_TYPE_COUNT) ||
      !Resize(gOverrides.upgrades, c.upgrades, UPGRADE_TABLE_CAPACITY) ||
      !Resize(gOverrides.weapons, c.weapons, WEAPON_COUNT) || !Resize(gOverrides.magic, c.magic, MAGIC_COUNT)) {
    // Tables ahead of the refused one are already resized and hold blank records, so all of them
    // are dropped.
    OverridesFree();
    return false;
  }
  // The order matters: the reset copies the defaults, so running it first would leave blank
  // working records.
  OverridesCaptureDefaults();
  OverridesReset();
  return true;
}

// Leaves every table at size 0, after which applying or restoring overrides changes nothing. The
// defaults go too, so RestoreMasterTables must run before this if overrides are applied.
void OverridesFree() { gOverrides = OverrideTables{}; }

void OverridesCaptureDefaults() {
  auto& f = gOverrides.forces.defaults;
  for (size_t i = 0; i < f.size(); ++i) f[i] = DefaultForce(static_cast<int32_t>(i));
  auto& u = gOverrides.units.defaults;
  for (size_t t = 0; t < u.size(); ++t) {
    // Clearing first leaves the enabled flag at 0, so an untouched working copy of this record is
    // skipped by ApplyOverrides.
    u[t] = UnitOverride{};
    // The type record has no availability to capture, so the default lets every player build every
    // type.
    std::memset(u[t].buildable, 1, sizeof u[t].buildable);
    TypeToUnit(gUnitTypes[t], u[t]);
  }
  auto& g = gOverrides.upgrades.defaults;
  for (size_t i = 0; i < g.size(); ++i) {
    g[i] = UpgradeOverride{};
    g[i].record = gUpgradeTable[i];
    // Start levels count from 1: a player at level 0 gets 1 here, and ApplyOverrides takes the 1
    // off again.
    for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) g[i].startLevel[p] = UpgradeLevel(p, static_cast<int32_t>(i)) + 1;
  }
  auto& w = gOverrides.weapons.defaults;
  for (size_t i = 0; i < w.size(); ++i) {
    w[i] = WeaponOverride{};
    std::memcpy(w[i].advantageDamage, gWeaponTable[i].advantageDamage, sizeof w[i].advantageDamage);
  }
  auto& m = gOverrides.magic.defaults;
  for (size_t i = 0; i < m.size(); ++i) {
    m[i] = MagicOverride{};
    m[i].hpCost = gMagicTable[i].hpCost;
    m[i].mpCost = gMagicTable[i].mpCost;
    m[i].upgradeNo = gMagicTable[i].upgradeNo;
    m[i].needLevel = gMagicTable[i].needLevel;
  }
}

void OverridesReset() {
  gOverrides.forces.working = gOverrides.forces.defaults;
  gOverrides.units.working = gOverrides.units.defaults;
  gOverrides.upgrades.working = gOverrides.upgrades.defaults;
  gOverrides.weapons.working = gOverrides.weapons.defaults;
  gOverrides.magic.working = gOverrides.magic.defaults;
}

// The readers find these members by index, not by name, so the order is fixed and the map must
// already hold members 0 to 19. Writing stops at the first failure, and members added before it
// are not taken back.
bool WriteOverrides(std::string_view path) {
  return AddMember(path, "US_FORCE", gOverrides.forces.working) && AddMember(path, "US_UB", gOverrides.units.working) &&
         AddMember(path, "US_UPG", gOverrides.upgrades.working) &&
         AddMember(path, "US_WEAPON", gOverrides.weapons.working) && AddMember(path, "US_MAGIC", gOverrides.magic.working);
}

int32_t ReadForceOverrides(std::string_view path, plat::fs::Origin origin) {
  std::vector<ForceRecord> forces;
  // Reading into a local vector keeps the working forces intact when the read fails halfway.
  const int32_t r = ReadMember(path, MAP_MEMBER_US_FORCE, forces, gOverrides.forces.working.size(), origin);
  // A missing forces member resets all five tables, not just the forces.
  if (r == 2) OverridesReset();
  if (r == 1) gOverrides.forces.working = std::move(forces);
  return r;
}

bool ReadOverrides(std::string_view path, plat::fs::Origin origin) {
  // Everything is read into this staging copy first, so a failure in a later member leaves the
  // working copies as they were.
  OverrideTables staged;
  const int32_t f = ReadMember(path, MAP_MEMBER_US_FORCE, staged.forces.working, gOverrides.forces.working.size(), origin);
  if (f == 2) {
    OverridesReset();
    return true;
  }
  if (f == 0) return false;
  // Once the forces are there, a missing or wrongly sized member (2) counts as a failure just like
  // a failed read (0).
  if (ReadMember(path, MAP_MEMBER_US_UB, staged.units.working, gOverrides.units.working.size(), origin) != 1 ||
      ReadMember(path, MAP_MEMBER_US_UPG, staged.upgrades.working, gOverrides.upgrades.working.size(), origin) != 1 ||
      ReadMember(path, MAP_MEMBER_US_WEAPON, staged.weapons.working, gOverrides.weapons.working.size(), origin) != 1 ||
      ReadMember(path, MAP_MEMBER_US_MAGIC, staged.magic.working, gOverrides.magic.working.size(), origin) != 1) {
    return false;
  }
  gOverrides.forces.working = std::move(staged.forces.working);
  gOverrides.units.working = std::move(staged.units.working);
  gOverrides.upgrades.working = std::move(staged.upgrades.working);
  gOverrides.weapons.working = std::move(staged.weapons.working);
  gOverrides.magic.working = std::move(staged.magic.working);
  return true;
}

void ApplyOverrides() {
  const auto& forces = gOverrides.forces.working;
  for (size_t i = 0; i < forces.size(); ++i) gForces[i] = forces[i];
  const auto& units = gOverrides.units.working;
  for (size_t t = 0; t < units.size(); ++t)
    if (units[t].enabled != 0) WriteUnit(static_cast<int32_t>(t), units[t]);
  const auto& ups = gOverrides.upgrades.working;
  for (size_t i = 0; i < ups.size(); ++i) {
    if (ups[i].enabled == 0) continue;
    const auto u = static_cast<int32_t>(i);
    // The record goes in before the levels are raised, so the maximum used below is the override's
    // own.
    gUpgradeTable[u] = ups[i].record;
    const int32_t maxLevel = gUpgradeTable[u].maxLevel;
    // With a maximum of -1 the record is still replaced, but no level is raised.
    if (maxLevel == -1) continue;
    // A start level of 3 gives target 2, so a player at level 0 is raised twice; 1 or less raises
    // nothing. With a maximum of 5, a start level of 1000 gives min(999, 5, 255) = 5. Without the
    // 255 limit a byte level could never reach a larger target and the loop would not end. Levels
    // only go up: a player already above the target keeps theirs.
    for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) {
      // The level is a byte, and it stops at the upgrade's maximum.
      const int64_t target = std::min<int64_t>({int64_t{ups[i].startLevel[p]} - 1, maxLevel, 255});
      while (UpgradeLevel(p, u) < target) UpgradeLevelUp(p, u);
    }
  }
  const auto& weapons = gOverrides.weapons.working;
  for (size_t i = 0; i < weapons.size(); ++i)
    if (weapons[i].enabled != 0) WriteWeapon(static_cast<int32_t>(i), weapons[i]);
  const auto& magic = gOverrides.magic.working;
  for (size_t i = 0; i < magic.size(); ++i)
    if (magic[i].enabled != 0) WriteMagic(static_cast<int32_t>(i), magic[i]);
}

// Ignores the enabled flags and writes every default, so it also covers records flagged in an
// earlier apply. Availability becomes 1 for all players of each type in the table, and upgrade
// levels already raised stay raised.
void RestoreMasterTables() {
  const auto& forces = gOverrides.forces.defaults;
  for (size_t i = 0; i < forces.size(); ++i) gForces[i] = forces[i];
  const auto& units = gOverrides.units.defaults;
  for (size_t t = 0; t < units.size(); ++t) WriteUnit(static_cast<int32_t>(t), units[t]);
  const auto& ups = gOverrides.upgrades.defaults;
  for (size_t i = 0; i < ups.size(); ++i) gUpgradeTable[i] = ups[i].record;
  const auto& weapons = gOverrides.weapons.defaults;
  for (size_t i = 0; i < weapons.size(); ++i) WriteWeapon(static_cast<int32_t>(i), weapons[i]);
  const auto& magic = gOverrides.magic.defaults;
  for (size_t i = 0; i < magic.size(); ++i) WriteMagic(static_cast<int32_t>(i), magic[i]);
}

bool WriteForces(std::string_view path) {
  return ArchiveAddEntry(path, "FORCES", gForces, sizeof gForces, MEMBER_GROWTH_STEP, ARCHIVE_ZLIB);
}

bool ReadForces(std::string_view path, plat::fs::Origin origin) {
  std::vector<ForceRecord> forces;
  const int32_t r = ReadMember(path, MAP_MEMBER_FORCES, forces, FORCE_COUNT, origin);
  // A failed read returns before gForces is touched; a missing or wrongly sized member goes on to
  // the defaults.
  if (r == 0) return false;
  // The default table may hold fewer than FORCE_COUNT records, or none after OverridesFree, so
  // DefaultForce fills in the rest.
  for (int32_t i = 0; i < FORCE_COUNT; ++i) {
    if (r == 1) gForces[i] = forces[static_cast<size_t>(i)];
    else gForces[i] = static_cast<size_t>(i) < gOverrides.forces.defaults.size() ? gOverrides.forces.defaults[static_cast<size_t>(i)] : DefaultForce(i);
  }
  return true;
}

// Players in no force keep their masks, and a player in two forces gets the alliance and vision
// masks of the later one. The allied-victory mask only gains bits, so a caller wanting a fresh one
// clears it first.
void ApplyForcesToPlayers(bool alliedVictory) {
  for (const ForceRecord& f : gOverrides.forces.working) {
    for (int j = 0; j < PLAYER_COUNT; ++j) {
      if (!(f.members & (1u << j))) continue;
      // With members 0b0101, player 2 gets 0b0101 when the force is allied and just its own bit,
      // 0b0100, when not.
      gPlayerSlots.allianceMask[j] = f.allies ? f.members : 1u << j;
      gPlayerSlots.visionMask[j] = f.sharedVision ? f.members : 1u << j;
      if (alliedVictory && f.alliedVictory) gMapHeaderBlock.alliedVictoryMask |= 1u << j;
    }
  }
}
