/*
 * Exercises CastAbility one call at a time and checks what it does to the caster, the target, the
 * bag and the effect pool, both when it succeeds and when it refuses. The fixture supplies a
 * caster of player 0 and a target of player 1; the tests set a magic's costs and strength, cast
 * it, and read the new effect record through the handle passed back. Remaining hit points, mana
 * and free records then tell whether a cast was paid and whether it gave back what it took. Some
 * tests run many cases in one world, so they depend on what is reset between cases and on the
 * order of the cases.
 */
#include <gtest/gtest.h>

#include "world/abilities/cast_ability.h"
#include "world/abilities/tests/cast_world.h"
#include "world/targeting/unit_centre.h"
#include "world/update/unit_placement.h"

namespace {

class CastAbilityTest : public CastWorld {
 protected:
  // The base setup comes first, because the units made here need its pools and types. Level 2 at a
  // step of 10 gives the 20 percent, well below the maximum of 100, so a strength of 25 is
  // expected as 30 throughout.
  void SetUp() override {
    CastWorld::SetUp();
    gUnitTypes[kWalker].magicAttackStep = 10;
    gUnitTypes[kWalker].magicAttackMax = 100;
    caster = Unit(kWalker, 0, 200, 200, 100);
    UnitAt(caster).level = 2;  // casts 20 % stronger
    target = Unit(kWalker, 1, 260, 200);
  }
  // The strength may be given with either sign; the tests expect the effect's value to be its size
  // after the level bonus.
  static void Costs(int32_t k, int32_t hp, int32_t mp, int32_t strength) {
    Magic(k).hpCost = hp;
    Magic(k).mpCost = mp;
    Magic(k).hitPointEffect = strength;
  }
  // Compares what the caster has left, not what was taken: Paid(30, 100) after a refusal means
  // that nothing was charged.
  bool Paid(int32_t hp, int32_t mp) const { return UnitAt(caster).hp == hp && UnitAt(caster).mp == mp; }
  uint32_t caster = 0, target = 0;
};

// The two costs are bounded differently. At a cost of 30, a caster with 30 hit points is refused
// and one with 31 is left with 1, so paying cannot kill; a mana of 40 may be spent down to 0.
TEST_F(CastAbilityTest, HitPointsMustExceedTheCostManaMustReachIt) {
  Costs(1, 30, 40, -25);
  UnitAt(caster).hp = 30;
  EXPECT_FALSE(CastAbility(1, caster, target, 0, 0));
  EXPECT_TRUE(Paid(30, 100));
  EXPECT_EQ(ActiveCount(), 0);
  UnitAt(caster).hp = 31;
  UnitAt(caster).mp = 40;
  uint32_t e = 0;
  ASSERT_TRUE(CastAbility(1, caster, target, 300, 320, &e));
  EXPECT_TRUE(Paid(1, 0));
  const EffectRecord& r = EffectAt(e);
  EXPECT_EQ(r.kind, FIRST_MAGIC_EFFECT_KIND + 1);
  EXPECT_EQ(r.value, 30);  // 25 and its fifth
  EXPECT_EQ(r.steps, 0);
  EXPECT_EQ(r.frame, 0);
  EXPECT_FALSE(CastAbility(46, caster, target, 0, 0));
  EXPECT_FALSE(CastAbility(1, caster, 17, 0, 0));  // no unit record
}

TEST_F(CastAbilityTest, AnItemCastsFreeAndIsUsedUp) {
  Costs(1, 30, 40, -25);
  Grant(1);
  UnitRecord& a = UnitAt(caster);
  a.bag[2] = kGrantItem;
  // Both values are below the costs of 30 and 40, so the cast can succeed only because the item
  // stands in for them.
  a.hp = 10;
  a.mp = 0;
  ASSERT_TRUE(CastAbility(1, caster, target, 0, 0));
  EXPECT_TRUE(Paid(10, 0));
  EXPECT_EQ(a.bag[2], 0);
  // Emptying the bag slot must be announced once, for the caster.
  EXPECT_EQ(gAvatarUpdates, std::vector<uint32_t>{caster});
  // A full pool refuses before anything is paid or used.
  a.bag[2] = kGrantItem;
  FillPoolLeaving(0);
  EXPECT_FALSE(CastAbility(1, caster, target, 0, 0));
  EXPECT_EQ(a.bag[2], kGrantItem);
  a.bag[2] = 0;
  // Now the caster has no item but can afford the cast, so only the full pool can be the cause of
  // the refusal. The single avatar update counted at the end shows that neither refused cast
  // announced anything.
  a.hp = a.mp = 100;
  EXPECT_FALSE(CastAbility(1, caster, target, 0, 0));
  EXPECT_TRUE(Paid(100, 100));
  EXPECT_EQ(gAvatarUpdates.size(), 1u);
}

// Renewing rewrites the value of the shield already there instead of taking a second record. The
// costs are charged twice, 100 to 90 to 80 hit points and 100 to 80 to 60 mana, although the
// caster holds the item the second time.
TEST_F(CastAbilityTest, ASecondShieldRenewsTheFirstAndPaysEvenWithAnItem) {
  Costs(2, 10, 20, 25);
  uint32_t shield = 0;
  ASSERT_TRUE(CastAbility(2, caster, target, 0, 0, &shield));
  EXPECT_TRUE(Paid(90, 80));
  EXPECT_NE(UnitAt(target).life & LIFE_SHIELDED, 0u);
  EXPECT_EQ(UnitAt(target).spellSource, shield);
  EXPECT_EQ(EffectAt(shield).value, 30);
  EffectAt(shield).value = 3;  // worn down
  Grant(2);
  UnitAt(caster).bag[0] = kGrantItem;
  Magic(2).hitPointEffect = -50;  // the strength counts without its sign
  // Starts at a number that is no result, so the 0 read afterwards must have been written by the
  // call: a renewal makes no new effect to hand back.
  uint32_t renewed = 77;
  ASSERT_TRUE(CastAbility(2, caster, target, 0, 0, &renewed));
  EXPECT_EQ(renewed, 0u);
  EXPECT_TRUE(Paid(80, 60));
  EXPECT_EQ(UnitAt(caster).bag[0], kGrantItem);
  EXPECT_EQ(ActiveOfKind(2), std::vector<uint32_t>{shield});
  // The strength of -50 counts as 50, and its fifth is added. The worn value of 3 is replaced, not
  // added to.
  EXPECT_EQ(EffectAt(shield).value, 60);
  // With the item, a caster who could not pay is refused as any other.
  UnitAt(caster).hp = 10;
  EXPECT_FALSE(CastAbility(2, caster, target, 0, 0));
  EXPECT_TRUE(Paid(10, 60));
  // A mark that names no active shield of the unit is not trusted: the cast
  // (paid by the item) makes a new shield.
  UnitAt(target).spellSource = shield + EFFECT_RECORD_SIZE;
  // The caster still has 10 hit points against a cost of 10, so this cast could not be paid from
  // them. It succeeds because making a new shield, unlike renewing one, uses up the item.
  ASSERT_TRUE(CastAbility(2, caster, target, 0, 0, &renewed));
  EXPECT_NE(renewed, shield);
  EXPECT_EQ(UnitAt(target).spellSource, renewed);
  EXPECT_EQ(UnitAt(caster).bag[0], 0);
  EXPECT_TRUE(Paid(10, 60));
}

// Success and payment are checked separately, since a refusal can come before or after the costs
// are taken. The cases share one world and their order matters: the second link needs the first,
// and the case that empties the unit pool has to be last because others create corpses.
TEST_F(CastAbilityTest, RefusedCastsKeepOrSpareTheCostsAsTheyShould) {
  for (int32_t k : {1, 5, 8, 10, 23, 24, 30, 31, 38}) Costs(k, 1, 1, 5);
  struct Case {
    const char* name;
    int32_t kind;
    void (*set)(uint32_t caster, uint32_t& target);
    // What CastAbility returns, and whether the costs of 1 and 1 were taken.
    bool cast, paid;
  };
  // Taken before the first case, so that a record kept by a refused cast would show in the total
  // at the end.
  const int freeBefore = FreeRecords();
  for (const Case& c : {
           // The first four cases are refused only after paying: the call returns false, yet 50
           // has become 49.
           Case{"kind 30", 30, [](uint32_t, uint32_t&) {}, false, true},
           Case{"kind 31", 31, [](uint32_t, uint32_t&) {}, false, true},
           Case{"a raise of a corpse whose death played out", 10,
                [](uint32_t, uint32_t& t) {
                  t = Corpse(kWalker, 1, 220, 200);
                  // Marks the death animation as finished, which is what makes this corpse too old
                  // to raise.
                  UnitAt(t).targetX = 1;
                },
                false, true},
           Case{"a raise of a living unit", 10, [](uint32_t, uint32_t&) {}, false, true},
           Case{"a flying magic without a target", 1,
                [](uint32_t, uint32_t& t) {
                  // Changes only the case's copy of the target. A magic that has to fly needs
                  // something to fly to, and is refused before it is paid.
                  t = 0;
                  Magic(1).arrowSprites = 1;
                },
                false, false},
           Case{"a magic with flight frames without a target", 1,
                [](uint32_t, uint32_t& t) {
                  t = 0;
                  Magic(1).moveFrames = 4;
                },
                false, false},
           Case{"a carrier without a target", 38, [](uint32_t, uint32_t& t) { t = 0; }, false, false},
           Case{"a portal for a dead unit", 5, [](uint32_t, uint32_t& t) { t = Corpse(kWalker, 1, 220, 200); }, false,
                false},
           Case{"a portal for a unit out of the world", 5, [](uint32_t, uint32_t& t) { UnitAt(t).life |= LIFE_OUT_OF_WORLD; },
                false, false},
           Case{"a hurdle on a site taken", 23, [](uint32_t, uint32_t&) { gFogGrid1[MapCellIndex(9, 9)] |= FOG_FOOTPRINT; },
                false, false},
           Case{"a hurdle rounded to its cell", 23,
                [](uint32_t, uint32_t&) { gFogGrid1[MapCellIndex(9, 9)] &= ~FOG_FOOTPRINT; }, true, true},
           Case{"the first link", 24, [](uint32_t, uint32_t&) {}, true, true},
           Case{"a second link pays for nothing", 24, [](uint32_t, uint32_t&) {}, true, true},
           Case{"an illusion without room", 8,
                [](uint32_t, uint32_t&) {
                  // Takes the remaining unit records, so the copy cannot be created although the
                  // costs are already paid.
                  while (UnitAlloc() != 0) {
                  }
                },
                false, true},
       }) {
    SCOPED_TRACE(c.name);
    // A case may clear or replace this copy; the fixture's own target stays for the cases after
    // it.
    uint32_t t = target;
    // Removes marks left by an earlier case, such as LIFE_OUT_OF_WORLD from the portal case, which
    // would otherwise decide later results.
    UnitAt(target).life = LIFE_IN_PLAY;
    Magic(1).arrowSprites = Magic(1).moveFrames = 0;
    c.set(caster, t);
    UnitAt(caster).hp = UnitAt(caster).mp = 50;
    const int active = ActiveCount();
    uint32_t e = 0;
    // The point is (319, 293), inside cell (9, 9). A hurdle placed there has to land on the cell's
    // corner, (288, 288).
    EXPECT_EQ(CastAbility(c.kind, caster, t, 9 * 32 + 31, 9 * 32 + 5, &e), c.cast);
    EXPECT_EQ(Paid(49, 49), c.paid);
    if (!c.cast) {
      EXPECT_EQ(ActiveCount(), active);
    }
    if (c.kind == 23 && c.cast) {
      EXPECT_EQ(EffectAt(e).x, 9 * 32);
      EXPECT_EQ(EffectAt(e).y, 9 * 32);
    }
    // Holds after both link cases: the second cast succeeds and is charged, but there is still one
    // link and the caster's mark stays set.
    if (c.kind == 24) {
      EXPECT_NE(UnitAt(caster).status & (1u << 13), 0u);
      EXPECT_EQ(ActiveOfKind(24).size(), 1u);
    }
  }
  EXPECT_EQ(FreeRecords(), freeBefore - 2);  // the hurdle and the link
}

// Every machine runs the cast, each with its own player's sight and memory:
// the hurdle's site is decided on the shared map alone, the same under both
// views.
TEST_F(CastAbilityTest, AHurdleSiteIsDecidedAlikeWhateverTheLocalPlayerSees) {
  const int cell = MapCellIndex(9, 9);
  struct Site {
    const char* name;
    void (*set)(int cell);
    bool free;
  };
  struct View {
    const char* name;
    void (*set)(int cell);
  };
  // The two views are opposites. The second plants, in the local player's layers alone, memories
  // that must not block the site.
  const View views[] = {
      {"player 0 sees it all, remembers nothing",
       [](int) {
         gPlayerSlots.userPlayer = 0;
         for (int i = 0; i < MAP_LAYER_WORDS; ++i) gFogGrid2[i] = FOG_EXPLORED | FOG_VISIBLE, gMapSeenObjects[i] = 0;
       }},
      {"player 1 has not explored it and remembers a building and a tree there",
       [](int c) {
         gPlayerSlots.userPlayer = 1;
         for (int i = 0; i < MAP_LAYER_WORDS; ++i) gFogGrid2[i] = 0;
         gFogGrid2[c] = FOG_FOOTPRINT;
         gMapSeenObjects[c] = 3u << 8;
       }},
  };
  for (const Site& site : {
           Site{"a free site", [](int) {}, true},
           Site{"a footprint", [](int c) { gFogGrid1[c] |= FOG_FOOTPRINT; }, false},
           Site{"a blocker", [](int c) { gMapObjects[c] |= 1u << 30; }, false},
           Site{"a cloaked enemy nobody detects",
                [](int) { UnitAt(Unit(kWalker, 1, 9 * 32 + 4, 9 * 32 + 4)).status |= STATUS_CLOAK; }, false},
       }) {
    SCOPED_TRACE(site.name);
    for (const View& view : views) {
      SCOPED_TRACE(view.name);
      // Undoes the footprint, blocker or cloaked unit of the previous run, so each view meets the
      // same site.
      gFogGrid1[cell] = gMapObjects[cell] = 0;
      EffectPoolFresh();
      UnitPoolFresh();
      caster = Unit(kWalker, 0, 200, 200, 100);
      site.set(cell);
      // Laid after the units exist, because it overwrites the whole of the local player's layers.
      view.set(cell);
      // A recognisable number that the cast has to leave alone.
      gCurrentBuilder = 77;
      uint32_t e = 0;
      EXPECT_EQ(CastAbility(23, caster, 0, 9 * 32 + 7, 9 * 32 + 7, &e), site.free);
      EXPECT_EQ(e != 0, site.free);
      EXPECT_EQ(gCurrentBuilder, 77u);  // the cast builds nothing
    }
  }
}

// What each kind's preparation leaves: the caster at (200, 200) facing 1,
// the target at (260, 200), the point (300, 320).
TEST_F(CastAbilityTest, EveryKindPreparesItsEffect) {
  const MapPoint p{300, 320};
  for (int32_t k = 0; k < MAGIC_COUNT; ++k) {
    SCOPED_TRACE(k);
    // Fresh pools for each kind make the counts of active effects speak of this cast alone.
    EffectPoolFresh();
    UnitPoolFresh();
    caster = Unit(kWalker, 0, 200, 200, 100);
    UnitAt(caster).level = 2;
    // These kinds act on the dead, so a living target would be refused.
    const bool raise = k == 10 || k == 25 || k == 28;
    target = raise ? Corpse(kWalker, 1, 260, 200) : Unit(kWalker, 1, 260, 200);
    Costs(k, 0, 0, -25);
    MagicRecord& m = Magic(k);
    // Zero is the number of meteors for kind 9 and of dead for kind 15. The first then counts as a
    // failure, the second as a success that makes nothing.
    m.manaEffect = 0;
    m.defenceEffect = 70;
    uint32_t e = 0;
    const bool cast = CastAbility(k, caster, target, p.x, p.y, &e);
    if (k == 9 || k == 30 || k == 31) {  // the meteor rain of none fails; 30 and 31 are refused
      EXPECT_FALSE(cast);
      EXPECT_EQ(ActiveCount(), 0);
      continue;
    }
    ASSERT_TRUE(cast);
    if (k == 15) {  // the rising dead of none does nothing
      EXPECT_EQ(ActiveCount(), 0);
      continue;
    }
    ASSERT_NE(e, 0u);
    const EffectRecord& r = EffectAt(e);
    EXPECT_EQ(r.kind, FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(k));
    EXPECT_EQ(r.source, caster);
    // Most kinds skip flight and start in the hit phase, at the cast point, with 25 raised to 30.
    uint32_t wantTarget = target, wantState = EFFECT_HIT_PHASE;
    MapPoint at = p;
    int32_t value = 30;
    switch (k) {
      case 0:
        at = {260, 200};
        break;
      case 2:
        EXPECT_EQ(UnitAt(target).spellSource, e);
        EXPECT_NE(UnitAt(target).life & LIFE_SHIELDED, 0u);
        break;
      case 3:
        EXPECT_EQ(r.errorX, 30);
        break;
      case 4:
        wantTarget = caster;
        break;
      case 5:
        EXPECT_EQ(r.errorX, 0);
        break;
      case 8:
        wantTarget = gMapHeaderBlock.unitLive;  // the copy, newest in the list
        EXPECT_NE(wantTarget, target);
        at = {UnitAt(wantTarget).x, UnitAt(wantTarget).y};
        break;
      case 10:
      case 25:
      case 28:
        at = {260, 200};
        EXPECT_EQ(UnitAt(target).life & LIFE_DEAD, 0u);
        break;
      case 12:
        wantTarget = caster;
        at = {200, 200};
        break;
      case 13:
        EXPECT_EQ(r.errorX, 70);
        break;
      case 16:
      case 37:
        wantState = 0;
        break;
      case 23:
        // Rounded down to the cell: 300 becomes 9 * 32 = 288, while 320 is already a multiple of
        // 32.
        at = {288, 320};
        break;
      case 24:
        value = 0;
        EXPECT_NE(UnitAt(caster).status & (1u << 13), 0u);
        break;
      case 26:
        value = 0;
        break;
      case 38:  // flies from the point toward the target
        // The axis bit is taken from the record itself and so is not checked; any other bit in the
        // state still fails the comparison.
        wantState = r.state & EFFECT_Y_MAJOR;
        EXPECT_EQ(r.steps, -1);
        break;
      case 39:
        at = UnitCentre(target);
        break;
      case 44:  // from the launch point (facing 1: +3, -5) to the target's centre
        wantState = 0;
        // Facing 1 reads the first weaponStart entry, giving 200 + 3 and 200 - 5. The flight keeps
        // its goal in errorX and errorY.
        at = {203, 195};
        EXPECT_EQ(r.errorX, UnitCentre(target).x);
        EXPECT_EQ(r.errorY, UnitCentre(target).y);
        break;
      default:
        break;
    }
    if (k != 38) {
      EXPECT_EQ(r.value, value);
    }
    EXPECT_EQ(r.target, wantTarget);
    EXPECT_EQ(r.state, wantState);
    EXPECT_EQ(r.x, at.x);
    EXPECT_EQ(r.y, at.y);
  }
}

// Either arrow sprites or flight frames make a magic fly. A flying one ignores the point (999,
// 999) and starts beside the caster; with neither, it appears at the point, already in the hit
// phase, and needs no target.
TEST_F(CastAbilityTest, AFlyingMagicLeavesFromTheLaunchPointAPlacedOneShowsAtThePoint) {
  Costs(1, 0, 0, -10);
  Magic(1).arrowSprites = 1;
  uint32_t e = 0;
  ASSERT_TRUE(CastAbility(1, caster, target, 999, 999, &e));
  EXPECT_EQ(EffectAt(e).x, 203);
  EXPECT_EQ(EffectAt(e).y, 195);
  EXPECT_EQ(EffectAt(e).target, target);
  EXPECT_EQ(EffectAt(e).state & EFFECT_HIT_PHASE, 0u);
  // Flight frames launch a placed magic after all.
  Magic(1).arrowSprites = 0;
  Magic(1).moveFrames = 3;
  ASSERT_TRUE(CastAbility(1, caster, target, 999, 999, &e));
  EXPECT_EQ(EffectAt(e).x, 203);
  EXPECT_EQ(EffectAt(e).state & EFFECT_HIT_PHASE, 0u);
  Magic(1).moveFrames = 0;
  ASSERT_TRUE(CastAbility(1, caster, 0, 999, 998, &e));
  EXPECT_EQ(EffectAt(e).x, 999);
  EXPECT_EQ(EffectAt(e).y, 998);
  EXPECT_EQ(EffectAt(e).state, EFFECT_HIT_PHASE);
}

}  // namespace
