// A scenario's forces and its overrides of the master records. The game
// keeps for each of the five override tables a default copy (taken from the
// master tables at boot) and a working copy (a map's own, read with the map);
// starting a scenario writes the flagged working records into the master
// tables, leaving it writes every default record back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/fs/names.h"
#include "world/records/override_records.h"
#include "world/records/unit_type_record.h"
#include "world/state/map_header_block.h"

// Map members by index, as maps store them.
inline constexpr uint32_t MAP_MEMBER_US_FORCE = 20;
inline constexpr uint32_t MAP_MEMBER_US_UB = 21;
inline constexpr uint32_t MAP_MEMBER_US_UPG = 22;
inline constexpr uint32_t MAP_MEMBER_US_WEAPON = 23;
inline constexpr uint32_t MAP_MEMBER_US_MAGIC = 24;
inline constexpr uint32_t MAP_MEMBER_FORCES = 26;

struct OverrideCounts {
  int32_t forces = FORCE_COUNT;
  int32_t units = UNIT_TYPE_COUNT;
  int32_t upgrades = 64;
  int32_t weapons = 61;
  int32_t magic = 46;
};

template <class T>
struct OverrideTable {
  std::vector<T> defaults;
  std::vector<T> working;
  uint32_t ByteSize() const { return static_cast<uint32_t>(working.size() * sizeof(T)); }
};

struct OverrideTables {
  OverrideTable<ForceRecord> forces;
  OverrideTable<UnitOverride> units;
  OverrideTable<UpgradeOverride> upgrades;
  OverrideTable<WeaponOverride> weapons;
  OverrideTable<MagicOverride> magic;
};
extern OverrideTables gOverrides;

// The forces in force ("FORCES"), and which types each player may build ("P_UB").
extern ForceRecord gForces[FORCE_COUNT];
extern uint8_t gUnitAvailabilityTable[PLAYER_COUNT][UNIT_TYPE_COUNT];

// Sizes both copies of every table, captures the defaults and resets the
// working copies. False for a count beyond its master table.
bool OverridesAlloc(const OverrideCounts& counts);
void OverridesFree();
void OverridesCaptureDefaults();
void OverridesReset();

// The five working copies as members "US_FORCE" .. "US_MAGIC" of the map
// being written (zlib, growth step 50); false when one fails.
bool WriteOverrides(std::string_view mapPath);
// The readers take a map named from outside (a peer's, a download) with
// Origin::kOutside.
// 1 read, 2 missing or of another size (the working copies reset to the
// defaults), 0 failed.
int32_t ReadForceOverrides(std::string_view mapPath, plat::fs::Origin origin = plat::fs::Origin::kLocal);
// The forces' member decides: without it the defaults are used and nothing
// else is read. Otherwise all five members must be there with their tables'
// sizes; they replace the working copies only when every one was read.
bool ReadOverrides(std::string_view mapPath, plat::fs::Origin origin = plat::fs::Origin::kLocal);

void ApplyOverrides();
void RestoreMasterTables();

bool WriteForces(std::string_view mapPath);
bool ReadForces(std::string_view mapPath, plat::fs::Origin origin = plat::fs::Origin::kLocal);

// The working forces' alliance and vision masks for their members; with
// `alliedVictory` (the game's build) also the allied-victory mask.
void ApplyForcesToPlayers(bool alliedVictory);
