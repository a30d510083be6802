/*
 * Fills weapon records for a set of shot kinds and has units fire them at random. The table kShots
 * feeds both ends: EffectScenarioWeapons writes a record for each row, and EffectScenarioTick
 * picks a row and fires its kind, so a new row is set up and used without further changes.
 */
#include "world/runner/effect_scenario.h"

#include "world/effects/effect_pool.h"
#include "world/effects/missile_flight.h"
#include "world/effects/weapon_shots.h"
#include "world/state/map_header_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

// The kind is also the index of the record in gWeaponTable; the rest is copied into that record.
struct ShotSpec {
  int32_t kind;
  uint32_t moveFlags;
  int32_t speed, startFrames, moveFrames, hitFrames, radius;
};

// Close combat, standard, homing, piercing, holding, boomerang, beam, trail,
// at the target, at the shooter and bubble.
constexpr ShotSpec kShots[] = {
    {0, 0, 0, 0, 0, 0, 24},
    {5, 0, 3, 2, 4, 4, 0},
    {6, MISSILE_HOMING, 4, 0, 8, 3, 32},
    {7, MISSILE_PIERCING, 4, 0, 4, 2, 0},
    {20, 0, 3, 2, 4, 3, 0},
    {23, MISSILE_HOMING, 4, 0, 4, 3, 0},
    {30, 0, 0, 0, 0, 6, 0},
    {32, 0, 2, 0, 4, 3, 0},
    {34, 0, 0, 2, 0, 3, 40},
    {38, 0, 0, 0, 0, 3, 0},
    {39, MISSILE_HOMING, 3, 0, 4, 9, 0},
};
constexpr uint32_t kShotCount = sizeof kShots / sizeof kShots[0];
constexpr int32_t kReach = 256;

}  // namespace

void EffectScenarioWeapons() {
  for (const ShotSpec& s : kShots) {
    WeaponRecord& w = gWeaponTable[s.kind];
    w.version = WEAPON_VERSION;
    w.targetMask = 0x1F;
    w.moveFlags = s.moveFlags;
    w.speed = s.speed;
    w.startFrames = s.startFrames;
    w.moveFrames = s.moveFrames;
    w.hitFrames = s.hitFrames;
    w.radius = s.radius;
    w.hitSpriteCount = 1;
    w.launchSound = -1;
    // Odd kinds such as 5 and 7 get 1 and even ones 0, so both settings occur in a run.
    w.flashAtMuzzle = s.kind % 2;
    w.strikeFrameCount = 1;
    w.strikeFrames[0] = 1;
    for (int i = 0; i < 8; ++i) w.advantageDamage[i] = 100;
  }
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t)
    for (int d = 0; d < 8; ++d) {
      gUnitTypes[t].weaponStart[d][0] = d - 4;
      gUnitTypes[t].weaponStart[d][1] = -6;
    }
}

void EffectScenarioBuild(ScenarioRun&) {
  // The 8 is added to units alive now; later ones go without, and a second call would add it
  // again.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) UnitAt(u).op += 8;
}

void EffectScenarioTick(ScenarioRun& run) {
  const uint32_t tick = gMapHeaderBlock.tick;
  if (tick % 4 != 0) return;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& s = UnitAt(u);
    // The draw comes last, so skipped units use no random number.
    if (s.owner >= 8 || s.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) || (s.life & LIFE_DEAD) ||
        run.random.Below(24) != 0)
      continue;
    for (uint32_t t = gMapHeaderBlock.unitLive; t != 0; t = UnitAt(t).next) {
      const UnitRecord& v = UnitAt(t);
      // A unit of another owner counts as an enemy, buildings included. The first in list order
      // within reach is taken, not the nearest.
      if (v.owner == s.owner || (v.life & LIFE_DEAD) || ApproxDistance(v.x - s.x, v.y - s.y) > kReach) continue;
      const int32_t kind = kShots[run.random.Below(kShotCount)].kind;
      StartWeaponFlash(u, t);
      FireWeapon(u, t, kind, kind);
      break;
    }
  }
}
