/*
 * Checks the rules that decide whether a unit may use a magic, whether its target is in range,
 * where a building may stand and which spell a computer unit picks. The tests run on the CastWorld
 * fixture, whose helpers make units, corpses, magics and granting items, and most walk a table of
 * named cases. In some tables a case starts from what the one before left behind, in others the
 * state is restored after each case, so check which before adding or moving one.
 */
#include <gtest/gtest.h>

#include "world/abilities/ability_checks.h"
#include "world/abilities/ability_range_test.h"
#include "world/abilities/ai_combat_ability.h"
#include "world/abilities/building_placement_check.h"
#include "world/abilities/magic_start_effect.h"
#include "world/abilities/tests/cast_world.h"
#include "world/orders/order_requests.h"
#include "world/update/unit_placement.h"

namespace {

using AbilityRulesTest = CastWorld;

// Two bag items grant kind 7 to show that the lower slot is reported. After that the bag is
// emptied, and kind 6 is tried on the same unit until its last requirement is met.
TEST_F(AbilityRulesTest, AnItemGrantsInSlotOrderAndOtherwiseEachRequirementHasItsReason) {
  const uint32_t u = Unit(kWalker, 0, 100, 100, 30);
  UnitRecord& r = UnitAt(u);
  gItemTable[3].magic = 7;
  Grant(7);
  r.bag[1] = kGrantItem;
  r.bag[2] = 3;
  int slot = -1;
  EXPECT_TRUE(UnitHasItemKind(u, 7, &slot));
  EXPECT_EQ(slot, 1);
  EXPECT_TRUE(AbilityCanUse(u, 7));  // nothing learned, nothing to pay with
  // Item 3 in slot 2 now holds the same number as the kind asked for, so a plain comparison would
  // wrongly find it.
  gItemTable[3].magic = 0;
  EXPECT_FALSE(UnitHasItemKind(u, 0));  // a grant of 0 is none
  // A granting item makes a magic usable without learning or costs, so none may be left for the
  // cases below.
  r.bag[1] = r.bag[2] = 0;

  // The unit has 30 hit points, equal to the cost, so that requirement fails from the first case
  // on and is reported only once the others are met.
  MagicRecord& m = Magic(6);
  m.upgradeNo = 4;
  m.needLevel = 2;
  m.mpCost = 50;
  m.hpCost = 30;
  struct Case {
    const char* name;
    void (*set)(UnitRecord&);
    bool usable;
    int32_t reason;
  };
  // The cases build on each other: each removes the refusal of the one before and meets the next,
  // which pins the order of the checks as learning, upgrade, level, mana, hit points. Reordering
  // them breaks the expected reasons.
  for (const Case& c : {
           Case{"not learned", [](UnitRecord&) {}, false, ABILITY_NOT_LEARNED},
           Case{"upgrade missing", [](UnitRecord& x) { x.magics = 1u << 6; }, false, ABILITY_NEEDS_UPGRADE},
           Case{"level too low",
                [](UnitRecord& x) {
                  x.magics = 1u << 6;
                  // Upgrade 4 of player 0, the unit's owner, is read at index 4 * 4 = 16.
                  gMapHeaderBlock.upgradeState[0][4 * 4] = 1;
                  x.level = 1;
                },
                false, ABILITY_LEVEL_TOO_LOW},
           Case{"mana short", [](UnitRecord& x) { x.level = 2, x.mp = 49; }, false, ABILITY_SHORT_OF_MANA},
           Case{"hit points equal to the cost", [](UnitRecord& x) { x.mp = 50; }, false, ABILITY_SHORT_OF_HP},
           Case{"one more hit point", [](UnitRecord& x) { x.hp = 31; }, true, -1},
       }) {
    SCOPED_TRACE(c.name);
    c.set(r);
    int32_t reason = -1;
    EXPECT_EQ(AbilityCanUse(u, 6, &reason), c.usable);
    EXPECT_EQ(reason, c.reason);
  }
  // Kinds past the learned mask cannot be learned, and past the table are none.
  r.magics = ~0u;
  EXPECT_FALSE(AbilityCanUse(u, 40));
  EXPECT_FALSE(AbilityCanUse(u, 46));
  EXPECT_FALSE(AbilityCanUse(u, -1));
}

// MagicStartEffect is stepped through its outcomes on one unit: a flash at the unit, a flash at
// the launch point, a refusal for hit points, an item that lifts it, a sound without a flash, a
// full pool and a kind past the table.
TEST_F(AbilityRulesTest, TheCastingFlashTestsButNeverPays) {
  const uint32_t u = Unit(kWalker, 0, 100, 100, 30);
  UnitAt(u).direction = 2;
  MagicRecord& m = Magic(1);
  m.hpCost = 30;  // equal hit points are enough here
  m.mpCost = 100;
  m.launchSound = 2;
  gMagicFirstSound[1] = 40;
  m.startFrames = 5;
  uint32_t flash = 0;
  ASSERT_TRUE(MagicStartEffect(1, u, &flash));
  ASSERT_NE(flash, 0u);
  EXPECT_EQ(UnitAt(u).hp, 30);
  EXPECT_EQ(UnitAt(u).mp, 100);
  // The magic's first sound 40 plus its launch sound 2 gives 42, queued once at the unit and not
  // at a point.
  EXPECT_EQ(gSoundCalls, (std::vector<SoundCall>{{42, u, 0, 0}}));
  const EffectRecord& e = EffectAt(flash);
  EXPECT_EQ(e.kind, FIRST_MAGIC_EFFECT_KIND + 1);
  EXPECT_EQ(e.state, EFFECT_START_PHASE);
  EXPECT_EQ(e.source, u);
  EXPECT_EQ(e.x, 100);
  EXPECT_EQ(e.y, 100);
  m.flashAtMuzzle = 1;  // at the launch offset of the unit's facing
  ASSERT_TRUE(MagicStartEffect(1, u, &flash));
  // Facing 2, set at the start, moves the flash by (4, -5) from the unit's (100, 100).
  EXPECT_EQ(EffectAt(flash).x, 104);
  EXPECT_EQ(EffectAt(flash).y, 95);

  // One hit point below the cost of 30 refuses, where 30 was enough above; the granting item then
  // lets the same unit through.
  UnitAt(u).hp = 29;
  EXPECT_FALSE(MagicStartEffect(1, u));
  Grant(1);
  UnitAt(u).bag[3] = kGrantItem;
  EXPECT_TRUE(MagicStartEffect(1, u));
  EXPECT_EQ(UnitAt(u).bag[3], kGrantItem);  // the item is used only by the cast

  m.startFrames = 0;  // sound only
  const int before = ActiveCount();
  // flash still holds the effect of an earlier call, so the 0 expected next shows that the call
  // clears it.
  EXPECT_TRUE(MagicStartEffect(1, u, &flash));
  EXPECT_EQ(flash, 0u);
  EXPECT_EQ(ActiveCount(), before);
  m.startFrames = 5;
  // The magic has its flash back and no slot is free, so the call fails although the unit may
  // cast.
  FillPoolLeaving(0);
  EXPECT_FALSE(MagicStartEffect(1, u));
  EXPECT_FALSE(MagicStartEffect(46, u));
}

// Everything stands at y 100, so a distance is the difference in x. t is 200 away and far 201, one
// pixel on each side of the sight limit.
TEST_F(AbilityRulesTest, RangeByTheMagicsTargetKind) {
  const uint32_t a = Unit(kWalker, 0, 100, 100);
  const uint32_t t = Unit(kWalker, 1, 300, 100);  // 200 away: the type's sight exactly
  const uint32_t far = Unit(kWalker, 1, 301, 100);
  const uint32_t corpse = Corpse(kWalker, 1, 150, 100);
  struct Case {
    const char* name;
    int32_t kind;
    uint32_t orderTarget, target;
    int32_t px;
    void (*spoil)();
    TargetRange expected;
  };
  // The spoil functions are plain function pointers and their lambdas cannot capture, so they
  // reach the two units through statics set here.
  static uint32_t sT, sCorpse;
  sT = t, sCorpse = corpse;
  const auto none = [] {};
  // Units and points are paired so that measuring the wrong one gives the wrong answer: the point
  // in sight comes with the unit out of sight, and the unit in sight with a point at 5000. Spoiled
  // units stay spoiled: t is unattackable from its case on, and the corpse is played out only in
  // the last case that uses it. Teleport has no unit for a target kind that needs one and a point
  // far beyond sight, yet is in range.
  for (const Case& c : {
           Case{"nothing needed", 1, 0, 0, 5000, none, TargetRange::InRange},
           Case{"point in sight", 1, 1, far, 300, none, TargetRange::InRange},
           Case{"point beyond sight", 1, 1, t, 301, none, TargetRange::OutOfRange},
           Case{"unit or point: the unit", 1, 2, far, 100, none, TargetRange::OutOfRange},
           Case{"unit or point: a dead unit leaves the point", 1, 2, corpse, 300, none, TargetRange::InRange},
           Case{"unit or point: none", 1, 2, 0, 301, none, TargetRange::OutOfRange},
           Case{"unit", 1, 3, t, 5000, none, TargetRange::InRange},
           Case{"unit beyond sight", 1, 3, far, 100, none, TargetRange::OutOfRange},
           Case{"unit: none", 1, 3, 0, 100, none, TargetRange::Invalid},
           Case{"unit: dead", 1, 3, corpse, 100, none, TargetRange::Invalid},
           Case{"unit: unattackable", 1, 3, t, 100, [] { UnitAt(sT).life |= LIFE_UNATTACKABLE; },
                TargetRange::Invalid},
           Case{"corpse", 10, 4, corpse, 100, none, TargetRange::InRange},
           Case{"corpse: a living unit", 10, 4, t, 100, none, TargetRange::Invalid},
           Case{"corpse: its death has played out", 10, 4, corpse, 100, [] { UnitAt(sCorpse).targetX = 1; },
                TargetRange::Invalid},
           Case{"teleport", 4, 3, 0, 9000, none, TargetRange::InRange},
           Case{"a kind past the table", 46, 0, 0, 100, none, TargetRange::Invalid},
       }) {
    SCOPED_TRACE(c.name);
    // Kind 46 has no record to set, so the guard keeps the helper inside the table.
    if (c.kind < MAGIC_COUNT) Magic(c.kind).orderTarget = c.orderTarget;
    UnitAt(a).target = c.target;
    UnitAt(a).orderX = c.px;
    UnitAt(a).orderY = 100;
    c.spoil();
    EXPECT_EQ(AbilityRangeTest(c.kind, a), c.expected);
  }
  // The link measures centres against its radius and needs a living target.
  Magic(24).radius = 200;
  // far is 201 away, one more than the radius just set.
  UnitAt(a).target = far;
  EXPECT_EQ(AbilityRangeTest(24, a), TargetRange::OutOfRange);
  // A new unit stands where t is, because t still carries the unattackable mark from the cases
  // above.
  UnitAt(a).target = Unit(kWalker, 1, 300, 100);
  EXPECT_EQ(AbilityRangeTest(24, a), TargetRange::InRange);
  UnitAt(a).target = corpse;
  EXPECT_EQ(AbilityRangeTest(24, a), TargetRange::Invalid);
}

// The building is two cells wide and only its right cell is spoiled, so a check that stopped at
// the first cell would pass every case.
TEST_F(AbilityRulesTest, APlayersBuildSiteNeedsWhatThePlayerKnows) {
  const uint32_t builder = Unit(kWalker, 2, 40, 40);
  gUnitTypes[kHurdle].gridWidth = 2;
  const int at = MapCellIndex(10, 10), right = MapCellIndex(11, 10);
  // Pixel 351 is the last one of column 10, so the whole cell stands for the same site.
  EXPECT_TRUE(BuildingPlacementCheck(kHurdle, 10 * 32 + 31, 10 * 32, builder));
  struct Case {
    const char* name;
    void (*spoil)(int cell);
    int32_t reason;
  };
  for (const Case& c : {
           Case{"unexplored", [](int cell) { gFogGrid2[cell] &= ~FOG_EXPLORED; }, PLACEMENT_GROUND},
           Case{"a remembered footprint", [](int cell) { gFogGrid2[cell] |= FOG_FOOTPRINT; }, PLACEMENT_GROUND},
           Case{"a remembered object", [](int cell) { gMapSeenObjects[cell] = 3u << 8; }, PLACEMENT_GROUND},
           Case{"not buildable", [](int cell) { gMapTerrain[cell] &= ~TERRAIN_BUILDABLE; }, PLACEMENT_GROUND},
           Case{"another height", [](int cell) { gMapTerrain[cell] ^= 1u << 26; }, PLACEMENT_GROUND},
           Case{"a blocker the owner sees",
                [](int cell) {
                  // The blocker counts only with the owner's bit in the third fog grid, 1u << 2
                  // for player 2. Below, the same blocker without that bit does not stop the
                  // building.
                  gMapObjects[cell] |= 1u << 30;
                  gFogGrid3[cell] |= 1u << 2;
                },
                PLACEMENT_GROUND},
           Case{"a unit standing there", [](int) { Unit(kWalker, 5, 11 * 32 + 4, 10 * 32 + 4); }, PLACEMENT_UNIT},
       }) {
    SCOPED_TRACE(c.name);
    // Three layers are saved before the spoiling and put back after it. The other two are cleared,
    // and units are freed until the builder heads the live list again, so each case starts from an
    // unspoiled site.
    const uint32_t terrain = gMapTerrain[right], memory = gFogGrid2[right], seen = gMapSeenObjects[right];
    c.spoil(right);
    int32_t reason = -1;
    EXPECT_FALSE(BuildingPlacementCheck(kHurdle, 10 * 32, 10 * 32, builder, &reason));
    EXPECT_EQ(reason, c.reason);
    gMapTerrain[right] = terrain, gFogGrid2[right] = memory, gMapSeenObjects[right] = seen;
    gMapObjects[right] = gFogGrid3[right] = 0;
    while (gMapHeaderBlock.unitLive != builder) UnitFreeLive(gMapHeaderBlock.unitLive);
  }
  // A blocker the owner does not see now, a unit in a cell out of its sight
  // and a Sky unit do not count; the builder itself does not either.
  const uint32_t b = Unit(kWalker, 2, 10 * 32 + 4, 10 * 32 + 4);
  gMapObjects[right] |= 1u << 30;
  Unit(kSky, 5, 11 * 32 + 4, 10 * 32 + 4);
  EXPECT_TRUE(BuildingPlacementCheck(kHurdle, 10 * 32, 10 * 32, b));
  // With the left cell out of sight, the enemy created there next must not count for the player.
  gFogGrid2[at] &= ~FOG_VISIBLE;
  Unit(kWalker, 5, 10 * 32 + 9, 10 * 32 + 9);
  EXPECT_TRUE(BuildingPlacementCheck(kHurdle, 10 * 32, 10 * 32, b));
  EXPECT_FALSE(BuildingPlacementCheck(kHurdle, 63 * 32, 10 * 32, b));  // the second column is off the map
}

// The same site is asked through both forms: BuildingPlacementCheck answers by what the builder's
// owner can see, BuildingPlacementCheckAny by every unit there. A difference between the two on a
// hidden unit is therefore expected.
TEST_F(AbilityRulesTest, AUnitTheOwnerSeesBlocksTheSiteAndTheSharedFormBlocksOnEveryUnit) {
  const uint32_t builder = Unit(kWalker, 2, 40, 40);
  const int32_t at = 10 * 32;
  const int cell = MapCellIndex(10, 10);
  struct Case {
    const char* name;
    uint32_t owner;
    bool cloaked;
    bool cellInSight;
    bool blocksThePlayer;
  };
  for (const Case& c : {
           Case{"an own unit in sight", 2, false, true, true},
           Case{"a cloaked enemy nobody detects", 5, true, true, false},
           Case{"an enemy on a cell out of sight", 5, false, false, false},
       }) {
    SCOPED_TRACE(c.name);
    const uint32_t u = Unit(kWalker, c.owner, at + 4, at + 4);
    if (c.cloaked) UnitAt(u).status |= STATUS_CLOAK;
    if (!c.cellInSight) gFogGrid2[cell] &= ~FOG_VISIBLE;
    int32_t reason = -1;
    EXPECT_EQ(BuildingPlacementCheck(kHurdle, at, at, builder, &reason), !c.blocksThePlayer);
    if (c.blocksThePlayer) { EXPECT_EQ(reason, PLACEMENT_UNIT); }
    // Reset so that the reason read next can only come from the second call.
    reason = -1;
    EXPECT_FALSE(BuildingPlacementCheckAny(builder, kHurdle, at, at, &reason));
    EXPECT_EQ(reason, PLACEMENT_UNIT);
    // The shared form leaves the builder it was asked about in this global.
    EXPECT_EQ(gCurrentBuilder, builder);
    // The unit and the cell's visibility are undone, or the next case would find a blocker it did
    // not place.
    UnitFreeLive(u);
    gFogGrid2[cell] |= FOG_VISIBLE;
  }
  // The shared form reads layer 3 and the first fog grid, not the player's memory.
  EXPECT_TRUE(BuildingPlacementCheckAny(builder, kHurdle, at, at));
  // An unexplored cell with a remembered object would refuse the player's form twice over; the
  // shared form still accepts it.
  gFogGrid2[cell] = 0;
  gMapSeenObjects[cell] = 3u << 8;
  EXPECT_TRUE(BuildingPlacementCheckAny(builder, kHurdle, at, at));
  // The object kind bits and the blocker bit are tried one at a time, since either alone must
  // refuse.
  for (uint32_t spoil : {1u << 8, 1u << 30}) {
    gMapObjects[cell] = spoil;
    EXPECT_FALSE(BuildingPlacementCheckAny(builder, kHurdle, at, at)) << spoil;
  }
  gMapObjects[cell] = 0;
  gFogGrid1[cell] = FOG_FOOTPRINT;
  EXPECT_FALSE(BuildingPlacementCheckAny(builder, kHurdle, at, at));
  gFogGrid1[cell] = 0;
  // The builder stands on its own site unless it is a remote worker.
  UnitAt(builder).x = UnitAt(builder).y = at + 4;
  EXPECT_TRUE(BuildingPlacementCheckAny(builder, kHurdle, at, at));
  // Only the type changes, so the refusal that follows comes from the exception and not from the
  // place.
  UnitAt(builder).type = REMOTE_WORKER_TYPE;
  EXPECT_FALSE(BuildingPlacementCheckAny(builder, kHurdle, at, at));
}

// AbilityRequirementsMet is the narrower question beside AbilityCanUse. The upgrade is reported
// before the level, so the level's reason appears only once the upgrade is set.
TEST_F(AbilityRulesTest, TheRequirementsAloneAreTheUpgradeAndTheLevel) {
  const uint32_t u = Unit(kWalker, 0, 100, 100);
  UnitAt(u).mp = 0;  // costs and learning are not asked
  MagicRecord& m = Magic(9);
  m.upgradeNo = 4;
  m.needLevel = 2;
  m.mpCost = 50;
  int32_t reason = -1;
  EXPECT_FALSE(AbilityRequirementsMet(u, 9, &reason));
  EXPECT_EQ(reason, ABILITY_NEEDS_UPGRADE);
  gMapHeaderBlock.upgradeState[0][4 * 4] = 1;
  EXPECT_FALSE(AbilityRequirementsMet(u, 9, &reason));
  EXPECT_EQ(reason, ABILITY_LEVEL_TOO_LOW);
  UnitAt(u).level = 2;
  EXPECT_TRUE(AbilityRequirementsMet(u, 9));
  // The same unit has not learned kind 9 and has 0 of the 50 mana, so the full test still refuses.
  EXPECT_FALSE(AbilityCanUse(u, 9));
}

// Makes player 1 a computer player allied with player 2, leaving player 0 as the enemy. A case
// turns the caster into a human player's unit by setting the slot type back to 0.
class AiCombatAbilityTest : public CastWorld {
 protected:
  void SetUp() override {
    CastWorld::SetUp();
    gPlayerSlots.types[1] = 1;
    gPlayerSlots.allianceMask[1] = 0b110;  // players 1 and 2
  }
  // A computer unit attacking an enemy at (160, 100).
  static uint32_t Caster(uint32_t magics) {
    const uint32_t enemy = Unit(kWalker, 0, 160, 100);
    const uint32_t a = Unit(kWalker, 1, 100, 100);
    UnitAt(a).magics = magics;
    UnitAt(a).target = enemy;
    return a;
  }
  static OrderSlot Pending(uint32_t unit) { return UnitAt(unit).pending; }
};

// A true answer leaves a cast order in the caster's pending slot and a false one leaves it empty.
// A spell the caster cannot pay for gives way to the next kind, but one that it can pay for and
// finds no use for ends the search: a shield without a wounded ally keeps kind 6 from being tried.
TEST_F(AiCombatAbilityTest, TheFirstUsableKindDecides) {
  // This point differs from the caster's (100, 100) and the enemy's (160, 100), so an order shows
  // which point it was given.
  constexpr int32_t qx = 170, qy = 110;
  struct Case {
    const char* name;
    uint32_t magics;
    void (*set)(uint32_t caster);
    bool cast;
    uint32_t kind;
  };
  const auto none = [](uint32_t) {};
  for (const Case& c : {
           Case{"the bolt before the shield", 0b110, none, true, 1},
           Case{"a shield without a wounded ally swings, whatever comes later", (1u << 2) | (1u << 6), none, false, 0},
           Case{"a shield with a wounded ally", (1u << 2) | (1u << 6),
                [](uint32_t a) {
                  // Two of these must be passed over: the enemy, though nearer at 10 pixels than
                  // the ally at 20, and the caster's own side's unit 300 away, beyond the sight of
                  // 200.
                  Unit(kWalker, 0, 110, 100, 50);                                       // an enemy
                  UnitAt(Unit(kWalker, 2, 120, 100)).hp = 40;                           // an ally
                  UnitAt(Unit(kWalker, 1, 400, 100)).hp = 40;                           // out of sight
                  (void)a;
                },
                true, 2},
           Case{"a shield the caster cannot pay for gives way", (1u << 2) | (1u << 6),
                [](uint32_t a) { UnitAt(a).mp = 0; Magic(2).mpCost = 1; }, true, 6},
           Case{"the meteor first: no spell", (1u << 9) | (1u << 11), none, false, 0},
           Case{"no fresh corpse to raise", (1u << 10) | (1u << 11), none, false, 0},
           Case{"a fresh corpse", 1u << 10, [](uint32_t) { Corpse(kWalker, 3, 130, 100); }, true, 10},
           Case{"stone curse", 1u << 11, none, true, 11},
           Case{"rising dead at full health", 1u << 15, none, true, 15},
           Case{"rising dead when wounded", 1u << 15, [](uint32_t a) { UnitAt(a).hp -= 1; }, false, 0},
           Case{"fallout on a healable target", 1u << 0, none, true, 0},
           Case{"fallout on another", 1u << 0,
                [](uint32_t a) { UnitAt(UnitAt(a).target).type = kSky, gUnitTypes[kSky].targetFlags = 0; }, false, 0},
           Case{"a kind outside the list", 1u << 3, none, false, 0},
           Case{"a building-attack mode", 0b10, [](uint32_t a) { UnitAt(a).orderFlags |= ORDER_FLAG_BUILDING_ATTACK; },
                false, 0},
           Case{"a human player's unit", 0b10, [](uint32_t) { gPlayerSlots.types[1] = 0; }, false, 0},
       }) {
    SCOPED_TRACE(c.name);
    // Cases change units, costs, target flags and the player's slot, so all of them are set afresh
    // before the caster is made. The case's own change comes last, because it needs the caster and
    // must not be overwritten.
    UnitPoolFresh();
    MagicTableFresh();
    gUnitTypes[kSky].targetFlags = ~0u;
    gPlayerSlots.types[1] = 1;
    const uint32_t a = Caster(c.magics);
    c.set(a);
    EXPECT_EQ(AiCombatAbility(a, qx, qy), c.cast);
    const OrderSlot p = Pending(a);
    if (!c.cast) {
      EXPECT_EQ(p.code, 0u);
      continue;
    }
    EXPECT_EQ(p.code, ORDER_CAST + c.kind);
    const UnitRecord& target = UnitAt(p.target);
    // The order's x tells its source: 100 is the caster, 130 the corpse, 160 the enemy and 170 the
    // point passed in.
    switch (c.kind) {
      case 2:  // on the ally, at the caster
        EXPECT_EQ(target.owner, 2u);
        EXPECT_EQ(p.x, 100);
        break;
      case 10:  // on the corpse, at the corpse
        EXPECT_NE(target.life & LIFE_DEAD, 0u);
        EXPECT_EQ(p.x, 130);
        break;
      case 15:  // on the enemy, at the range test's point
        EXPECT_EQ(p.target, UnitAt(a).target);
        EXPECT_EQ(p.x, qx);
        EXPECT_EQ(p.y, qy);
        break;
      default:  // on the enemy, at the enemy
        EXPECT_EQ(p.target, UnitAt(a).target);
        EXPECT_EQ(p.x, 160);
        break;
    }
  }
}

}  // namespace
