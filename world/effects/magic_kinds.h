// What the magic kinds' updates share, and the updates of the kinds that
// have rules of their own (the others take the standard update).
#pragma once

#include <cstdint>

#include "world/abilities/magic_sounds.h"
#include "world/effects/effect_pool.h"
#include "world/effects/magic_shield.h"
#include "world/records/weapon_record.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

inline const MagicRecord& MagicOf(int32_t magicKind) { return gMagicTable[magicKind]; }

// None, or a unit whose `life` says it is dead.
inline bool UnitGone(uint32_t unit) { return unit == 0 || (UnitAt(unit).life & LIFE_DEAD) != 0; }

// The unit's type record (types are checked when a pool is loaded).
inline const UnitTypeRecord& TypeOf(uint32_t unit) { return gUnitTypes[UnitAt(unit).type]; }

// Puts the effect on the unit's position.
inline void EffectToUnit(EffectRecord& e, uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  e.x = u.x;
  e.y = u.y;
}

// v + 1, or 0 once that reaches `end`.
inline int32_t NextFrame(int32_t v, int32_t end) { return v + 1 >= end ? 0 : v + 1; }

// Whether `steps` is one of the magic's strike steps (the list holds at most
// 128 entries whatever its count says).
bool MagicStrikeStep(const MagicRecord& m, int32_t steps);
// The first strike step, the one the single-strike kinds act on.
inline int32_t MagicFirstStrike(const MagicRecord& m) { return m.strikeFrames[0]; }

// The standard hit phase without following the target: the strike on a
// strike step, then the advance.
void MagicEffectStrikeAndAdvance(uint32_t effect, int32_t magicKind);

// Runs the standard start or move phase when the effect is in one of them;
// false when it is in its hit phase.
bool MagicStandardLeadIn(uint32_t effect, int32_t magicKind);


// Whether the unit's position lies within `radius` of the point
// (ApproxDistance, edges included).
bool UnitWithin(uint32_t unit, int32_t x, int32_t y, int32_t radius);

// Calls fn(unit) for every unit of the live list in its order; the successor
// is read before the call.
template <typename Fn>
void ForEachLiveUnit(Fn&& fn) {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0;) {
    const uint32_t next = UnitAt(u).next;
    fn(u);
    u = next;
  }
}

// Kinds 0-20.
void MagicDrainUpdate(uint32_t effect, int32_t magicKind);          // 0
void MagicBoltUpdate(uint32_t effect, int32_t magicKind);           // 1
void MagicShieldUpdate(uint32_t effect, int32_t magicKind);         // 2
void MagicDefenceAuraUpdate(uint32_t effect, int32_t magicKind);    // 3
void MagicTeleportUpdate(uint32_t effect, int32_t magicKind);       // 4
void MagicPortalUpdate(uint32_t effect, int32_t magicKind);         // 5
void MagicDelayedStrikeUpdate(uint32_t effect, int32_t magicKind);  // 9
void MagicStoneUpdate(uint32_t effect, int32_t magicKind);          // 11
void MagicSacrificeUpdate(uint32_t effect, int32_t magicKind);      // 12
void MagicCloudUpdate(uint32_t effect, int32_t magicKind);          // 13
void MagicAreaDrainUpdate(uint32_t effect, int32_t magicKind);      // 16
void MagicDispelUpdate(uint32_t effect, int32_t magicKind);         // 17
void MagicHardenUpdate(uint32_t effect, int32_t magicKind);         // 18
void MagicHideUpkeepUpdate(uint32_t effect, int32_t magicKind);     // 19
void MagicCloakUpdate(uint32_t effect, int32_t magicKind);          // 20
// Kinds 21-45.
void MagicManaBurstUpdate(uint32_t effect, int32_t magicKind);      // 21
void MagicEntangleUpdate(uint32_t effect, int32_t magicKind);       // 22
void MagicSummonUpdate(uint32_t effect, int32_t magicKind);         // 23
void MagicLinkUpdate(uint32_t effect, int32_t magicKind);           // 24
void MagicRiseUpdate(uint32_t effect, int32_t magicKind);           // 25, 28
void MagicTotemUpdate(uint32_t effect, int32_t magicKind);          // 26
void MagicDeathTouchUpdate(uint32_t effect, int32_t magicKind);     // 27
void MagicReleaseUpdate(uint32_t effect, int32_t magicKind);        // 30, 31
void MagicStatusAuraUpdate(uint32_t effect, int32_t magicKind);     // 32-35
void MagicSequenceUpdate(uint32_t effect, int32_t magicKind);       // 37
void MagicCarrierUpdate(uint32_t effect, int32_t magicKind);        // 38
void MagicChannelUpdate(uint32_t effect, int32_t magicKind);        // 39
void MagicHealUpdate(uint32_t effect, int32_t magicKind);           // 40
void MagicManaTransferUpdate(uint32_t effect, int32_t magicKind);   // 42
void MagicLightningUpdate(uint32_t effect, int32_t magicKind);      // 44
void MagicLevelUpUpdate(uint32_t effect, int32_t magicKind);        // 45
