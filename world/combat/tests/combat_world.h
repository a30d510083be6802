// The small battlefield the combat tests fight on: the walking world with
// its fog lifted, every player on a side of its own, a close-combat weapon
// (0) and a missile weapon (1) that hit every class at full strength, a
// fighter type whose swing lasts 5 frames and hits on frame 2, an archer that
// shoots 200 pixels, and a minimap that takes pings. Combat hooks, pings and
// the alert start empty; the clock reads 0.
#pragma once

#include "w95_lib/services/timer.h"
#include "world/combat/combat_hooks.h"
#include "world/combat/under_attack_alert.h"
#include "world/fog/fog_of_war.h"
#include "world/movement/tests/walk_world.h"
#include "world/services/map_pings.h"
#include "world/testing/fog_option.h"

class CombatWorld : public WalkWorld {
 protected:
  static constexpr uint32_t kArcher = 4;
  static constexpr int32_t kMeleeWeapon = 0, kMissileWeapon = 1;

  void SetUp() override {
    WalkWorld::SetUp();
    gCombatHooks = {};
    CombatHookCallsReset();
    UnderAttackAlertReset();
    TimerReset();
    MapPingsClear();
    MinimapViewReset();
    gMinimapView.width = gMinimapView.height = 128;
    gMinimapView.mapWidth = gMinimapView.mapHeight = kCells;
    for (int p = 0; p < PLAYER_SETUP_SLOTS; ++p) {
      gPlayerSlots.allianceMask[p] = 1u << p;
      gPlayerSlots.visionMask[p] = 1u << p;
    }
    SetFogOption(0);
    FogRevealAllForEveryone();
    for (int32_t w : {kMeleeWeapon, kMissileWeapon}) {
      WeaponRecord& r = gWeaponTable[w];
      r.kind = w;
      r.targetMask = 0x1F;
      for (int i = 0; i < 8; ++i) r.advantageDamage[i] = 100;
    }
    SetWalker(kArcher, MOVE_CLASS_LAND, 3);
    for (uint32_t type : {kWalker, kFlier, kArcher}) {
      UnitTypeRecord& t = gUnitTypes[type];
      t.groundWeapon = t.airWeapon = type == kArcher ? kMissileWeapon : kMeleeWeapon;
      t.aniLength[2] = 5;
      for (int i = 0; i < 8; ++i) t.attackPoints[i] = -1;
      t.attackPoints[0] = 2;
      t.counterPriority = 3;
      t.detection = 300;
    }
    gUnitTypes[kArcher].groundRange = gUnitTypes[kArcher].airRange = 200;
    UnitTypeRecord& hut = gUnitTypes[kHut];
    const int32_t rect[4] = {-32, -32, 64, 64};
    std::memcpy(hut.selectRect, rect, sizeof rect);
    std::memcpy(hut.collisionRect, rect, sizeof rect);
  }

  // A unit that may attack, idle and reacting by itself.
  static uint32_t Fighter(uint32_t type, int32_t x, int32_t y, uint32_t owner, int32_t op = 20, int32_t dp = 0) {
    const uint32_t u = Spawn(type, x, y, STATE_IDLE, owner);
    UnitRecord& r = UnitAt(u);
    r.abilities |= ABILITY_ATTACKS | ABILITY_WANDERS;
    r.status |= STATUS_IDLE;
    r.op = op;
    r.dp = dp;
    return u;
  }
  // A finished building that neither fights nor moves.
  static uint32_t Building(int32_t x, int32_t y, uint32_t owner) {
    const uint32_t u = Spawn(kHut, x, y, STATE_IDLE, owner);
    UnitAt(u).abilities = 0;
    return u;
  }
  static uint32_t State(uint32_t unit) { return UnitAt(unit).state & STATE_CODE_MASK; }
  static bool Killed(uint32_t unit) { return (UnitAt(unit).state & STATE_KILL_REQUEST) != 0; }
  static int ActivePings() {
    int n = 0;
    for (const MapPing& p : gMapPings) n += p.active ? 1 : 0;
    return n;
  }
};
