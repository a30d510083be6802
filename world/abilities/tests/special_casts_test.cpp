/*
 * Covers the magics that make several effects or change units: meteor rain, rising dead, illusion
 * and raising. Where the game's random generator decides the outcome, a test saves its state,
 * casts, then rewinds and repeats the draws by hand. This pins the order and number of draws as
 * well as the results, so an added, dropped or reordered draw in the cast fails the test. The unit
 * tests compare a created or raised unit field by field, separating what comes from the caster,
 * the type and the magic.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "world/abilities/cast_ability.h"
#include "world/abilities/tests/cast_world.h"
#include "world/items/item_rules.h"
#include "world/random/game_random.h"
#include "world/tick/unit_tick.h"

namespace {

class SpecialCastsTest : public CastWorld {
 protected:
  // The level is left alone here, so strengths arrive unscaled: -40 gives an effect value of 40.
  void SetUp() override {
    CastWorld::SetUp();
    caster = Unit(kWalker, 0, 300, 300, 100);
  }
  bool Paid(int32_t hp, int32_t mp) const { return UnitAt(caster).hp == hp && UnitAt(caster).mp == mp; }
  // Oldest first.
  std::vector<uint32_t> Made(int32_t k) const {
    // New effects are put at the head of the active list, so it is reversed to match the order of
    // the draws.
    std::vector<uint32_t> v = ActiveOfKind(k);
    std::reverse(v.begin(), v.end());
    return v;
  }
  uint32_t caster = 0;
};

// One expected meteor. The defaulted comparison lets whole vectors be compared, order included.
struct Meteor {
  int32_t delay, x, y;
  bool operator==(const Meteor&) const = default;
};

// Here manaEffect is the number of meteors, attackEffect bounds the delay and defenceEffect is the
// width of the square they fall in, centred on the point.
TEST_F(SpecialCastsTest, MeteorsDrawDelayXThenYAndEachOffTheMapIsOneLost) {
  MagicRecord& m = Magic(9);
  m.manaEffect = 5;
  m.attackEffect = 10;
  m.defenceEffect = 256;
  m.hitPointEffect = -40;
  m.hpCost = 5;
  m.mpCost = 7;
  Grant(9);
  UnitAt(caster).bag[1] = kGrantItem;  // pays all the same, and keeps the item
  // Kept so that the draws of the cast can be repeated from the same state.
  const GameRandomState start = gMapHeaderBlock.gameRandom;
  const int freeBefore = FreeRecords();
  ASSERT_TRUE(CastAbility(9, caster, 0, 40, 40));
  EXPECT_TRUE(Paid(95, 93));
  EXPECT_EQ(UnitAt(caster).bag[1], kGrantItem);
  const GameRandomState after = gMapHeaderBlock.gameRandom;

  gMapHeaderBlock.gameRandom = start;
  std::vector<Meteor> want;
  // The shift keeps the sign, so -1 falls in cell -1 and is off the map. The last position on it
  // is 63 * 32 + 31 = 2047.
  const auto onMap = [](int32_t v) { return v >> 5 >= 0 && v >> 5 < 64; };
  for (int n = 5; n > 0; --n) {
    const int32_t delay = static_cast<int32_t>(GameRandom(10)) + 1;
    // Around 40 this spans -88 to 167, so some meteors fall off the low edge.
    const int32_t x = 40 + static_cast<int32_t>(GameRandom(256)) - 128;
    // A meteor lost by its x draws no y. Drawing one anyway would shift the numbers of the meteors
    // after it.
    if (!onMap(x)) continue;
    const int32_t y = 40 + static_cast<int32_t>(GameRandom(256)) - 128;
    if (onMap(y)) want.push_back({delay, x, y});
  }
  EXPECT_EQ(gMapHeaderBlock.gameRandom.seed, after.seed);
  EXPECT_EQ(gMapHeaderBlock.gameRandom.draws, after.draws);
  // Guards the test itself: the seed must give at least one lost meteor and one kept, or the
  // comparison below would prove little.
  ASSERT_LT(want.size(), 5u);
  ASSERT_GT(want.size(), 0u);
  std::vector<Meteor> made;
  for (uint32_t e : Made(9)) {
    const EffectRecord& r = EffectAt(e);
    made.push_back({r.errorX, r.x, r.y});
    EXPECT_EQ(r.value, 40);
    EXPECT_EQ(r.state, EFFECT_HIT_PHASE);
    EXPECT_EQ(r.source, caster);
    EXPECT_EQ(r.target, 0u);
  }
  EXPECT_EQ(made, want);
  EXPECT_EQ(FreeRecords(), freeBefore - static_cast<int>(want.size()));  // the record left waiting went back

  // The item does not stand in for a caster who cannot pay; no meteors at all
  // is a failure before paying; a full pool keeps what was made, paid.
  UnitAt(caster).hp = 5;
  EXPECT_FALSE(CastAbility(9, caster, 0, 500, 500));
  UnitAt(caster).hp = 100;
  m.manaEffect = 0;
  EXPECT_FALSE(CastAbility(9, caster, 0, 500, 500));
  EXPECT_TRUE(Paid(100, 93));
  m.manaEffect = 5;
  m.defenceEffect = 10;
  // With a width of 10 around 500 no meteor is lost, so five records are wanted and two are free.
  // The call fails after paying 5 and 7, and the two meteors made keep their records.
  FillPoolLeaving(2);
  EXPECT_FALSE(CastAbility(9, caster, 0, 500, 500));
  EXPECT_TRUE(Paid(95, 86));
  EXPECT_EQ(FreeRecords(), 0);
}

TEST_F(SpecialCastsTest, AMeteorHarmsOnlyWithANegativeStrength) {
  MagicRecord& m = Magic(9);
  // One meteor, with both bounds at 1: the draws can only be 0, so it falls exactly on (500, 500)
  // after a delay of 1.
  m.manaEffect = 1;
  m.attackEffect = 1;
  m.defenceEffect = 1;
  m.radius = 40;
  m.targetMask = ~0u;
  m.hitFrames = 2;
  m.strikeFrameCount = 1;
  m.strikeFrames[0] = 0;
  m.hitSounds[0] = -1;
  for (int32_t strength : {40, -40}) {
    SCOPED_TRACE(strength);
    // A new victim for each round, as the first one stays on the spot and is struck in the second
    // round too. Only the strength of -40 takes hit points, 100 to 60.
    const uint32_t victim = Unit(kWalker, 1, 500, 500);
    m.hitPointEffect = strength;
    ASSERT_TRUE(CastAbility(9, caster, 0, 500, 500));
    for (int i = 0; i < 6; ++i) Tick();
    EXPECT_TRUE(Made(9).empty());
    EXPECT_EQ(UnitAt(victim).hp, strength > 0 ? 100 : 60);
  }
}

TEST_F(SpecialCastsTest, RisingDeadMakesSkeletonsByTheGeneratorUntilCreationFails) {
  MagicRecord& m = Magic(15);
  m.manaEffect = 3;
  m.hpCost = 2;
  m.mpCost = 3;
  int free = 0;
  for (uint32_t u = gMapHeaderBlock.unitFree; u != 0; u = UnitAt(u).next) ++free;
  // With two unit records free, the third creation must fail, and the cast still counts as a
  // success.
  for (; free > 2; --free) UnitAlloc();  // room for two
  const GameRandomState start = gMapHeaderBlock.gameRandom;
  ASSERT_TRUE(CastAbility(15, caster, 0, 500, 500));
  EXPECT_TRUE(Paid(98, 97));
  const uint32_t draws = gMapHeaderBlock.gameRandom.draws;
  gMapHeaderBlock.gameRandom = start;
  std::vector<uint32_t> types;
  for (int i = 0; i < 3; ++i) {
    // The type is drawn before the unit is created, so the failed third attempt uses up one draw
    // and not the two of a creation. That makes seven calls in all.
    types.push_back(59 + GameRandom(2));
    if (i < 2) GameRandom(8), GameRandom(64);  // the creation's facing and frame
  }
  EXPECT_EQ(gMapHeaderBlock.gameRandom.draws, draws);
  const std::vector<uint32_t> rising = Made(15);
  ASSERT_EQ(rising.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const EffectRecord& r = EffectAt(rising[i]);
    const UnitRecord& u = UnitAt(r.target);
    EXPECT_EQ(u.type, types[i]);
    EXPECT_EQ(u.owner, 0u);
    EXPECT_EQ(r.x, u.x);
    EXPECT_EQ(r.y, u.y);
    EXPECT_EQ(r.source, caster);
    EXPECT_EQ(r.state, EFFECT_HIT_PHASE);
  }
  // None to raise: nothing paid, nothing made, and yet a success.
  m.manaEffect = 0;
  EXPECT_TRUE(CastAbility(15, caster, 0, 500, 500));
  EXPECT_TRUE(Paid(98, 97));
}

// The copy has the target's type but the caster's owner, hit points and defence. Its attack is 0,
// and its mana, 25, comes from the magic's manaEffect.
TEST_F(SpecialCastsTest, AnIllusionCopiesTheTargetWithTheCastersLifeAndDefence) {
  gUnitTypes[kSky].commandFlags = 0xFFFF;
  gUnitTypes[kSky].magicFlags = 0xFF;
  const uint32_t enemy = Unit(kSky, 1, 600, 600, 80);
  UnitRecord& a = UnitAt(caster);
  a.hp = 40;
  a.dp = 9;
  Magic(8).manaEffect = 25;
  uint32_t e = 0;
  ASSERT_TRUE(CastAbility(8, caster, enemy, 0, 0, &e));
  const uint32_t copy = EffectAt(e).target;
  ASSERT_NE(copy, enemy);
  const UnitRecord& i = UnitAt(copy);
  EXPECT_EQ(i.type, static_cast<uint32_t>(kSky));
  EXPECT_EQ(i.owner, 0u);
  EXPECT_EQ(i.hp, 40);
  EXPECT_EQ(i.maxHp, 40);
  EXPECT_EQ(i.dp, 9);
  EXPECT_EQ(i.op, 0);
  EXPECT_EQ(i.mp, 25);
  EXPECT_EQ(i.maxMp, 25);
  // The type allows 0xFFFF, but an illusion gets only these commands, and none of the type's
  // magics.
  EXPECT_EQ(i.abilities, 0x231u);
  EXPECT_EQ(i.magics, 0u);
  EXPECT_NE(i.life & LIFE_SUMMONED, 0u);
  EXPECT_EQ(i.status & STATUS_CLOAK, 0u);
  EXPECT_EQ(EffectAt(e).x, i.x);
  EXPECT_EQ(EffectAt(e).state, EFFECT_HIT_PHASE);
  // An illusion given no life ends at its first count.
  Magic(8).manaEffect = 0;
  ASSERT_TRUE(CastAbility(8, caster, enemy, 0, 0, &e));
  const uint32_t lifeless = EffectAt(e).target;
  // A tick on which the regeneration counts; with no mana left, the count asks for the illusion's
  // death.
  gMapHeaderBlock.tick = 64;
  EXPECT_TRUE(UnitRegenerate(lifeless));
  EXPECT_NE(UnitAt(lifeless).state & STATE_KILL_REQUEST, 0u);
  // Without a target nothing is copied, the effect goes back and the costs
  // stay paid.
  Magic(8).mpCost = 3;
  a.mp = 10;
  const int freeBefore = FreeRecords();
  const uint32_t headBefore = gMapHeaderBlock.unitLive;
  EXPECT_FALSE(CastAbility(8, caster, 0, 0, 0));
  EXPECT_EQ(gMapHeaderBlock.unitLive, headBefore);
  EXPECT_EQ(FreeRecords(), freeBefore);
  EXPECT_EQ(a.mp, 7);
}

TEST_F(SpecialCastsTest, RaisingTakesOnlyFreshCorpsesAndWinsThemOver) {
  UnitTypeRecord& bone = gUnitTypes[kBoneFighter];
  bone.mp = 100;
  bone.hp = 70;
  bone.op = 11, bone.dp = 12, bone.vp = 13;
  bone.commandFlags = 0x31;
  bone.magicFlags = 0x4;
  bone.aniLength[UNIT_DEATH_ACTION] = 12;
  bone.abilityFlags = TYPE_INNATE_CLOAK;
  Magic(10).hitPointEffect = 50;
  Magic(10).manaEffect = 30;
  Magic(25).hitPointEffect = 15;

  const uint32_t old = Corpse(kWalker, 1, 500, 500);
  // A finished death: the corpse is refused and stays as it was on the dying list.
  UnitAt(old).targetX = 1;
  EXPECT_FALSE(CastAbility(28, caster, old, 0, 0));
  EXPECT_NE(UnitAt(old).life & LIFE_DEAD, 0u);
  EXPECT_EQ(gMapHeaderBlock.unitDying, old);

  const uint32_t enemy = Corpse(kWalker, 1, 500, 500);
  UnitRecord& t = UnitAt(enemy);
  // Gives the corpse leftovers of its former life, so the checks below show that raising clears
  // them.
  t.selection = 5 | SELECTION_SELECTED;
  t.level = 4;
  t.pending.code = 9;
  t.queueCount = 2;
  t.life |= LIFE_SHIELDED;
  t.spellSource = 168;
  t.direction = 5;
  uint32_t e = 0;
  ASSERT_TRUE(CastAbility(28, caster, enemy, 0, 0, &e));
  EXPECT_EQ(t.type, static_cast<uint32_t>(kBoneFighter));
  EXPECT_EQ(t.owner, 0u);
  // The group number 5 goes with the change of side, while the selected mark stays.
  EXPECT_EQ(t.selection, SELECTION_SELECTED);
  EXPECT_EQ(t.mp, 37);  // 25 + 12
  EXPECT_EQ(t.maxMp, 100);
  EXPECT_EQ(t.hp, 70);
  EXPECT_EQ(t.op, 11);
  EXPECT_EQ(t.abilities, 0x31u);
  EXPECT_EQ(t.magics, 0x4u);
  EXPECT_EQ(t.level, 0);
  EXPECT_EQ(t.pending.code, 0u);
  EXPECT_EQ(t.queueCount, 0u);
  EXPECT_EQ(t.direction, 1u);
  EXPECT_EQ(t.life & (LIFE_DEAD | LIFE_SHIELDED), 0u);
  // Back in play but still out of the world. Kind 25 leaves its unit so too, whereas kind 10 puts
  // it straight into the world.
  EXPECT_EQ(t.life & (LIFE_IN_PLAY | LIFE_OUT_OF_WORLD), LIFE_IN_PLAY | LIFE_OUT_OF_WORLD);
  EXPECT_EQ(t.spellSource, 0u);
  EXPECT_NE(t.status & STATUS_CLOAK, 0u);
  EXPECT_EQ(gMapHeaderBlock.unitLive, enemy);
  EXPECT_EQ(gMapHeaderBlock.typeCount[0][kBoneFighter], 1);
  // Starts on the last of the 12 death frames.
  EXPECT_EQ(EffectAt(e).frame, 11);  // the death played backwards
  EXPECT_EQ(EffectAt(e).x, 500);

  const uint32_t own = Corpse(kWalker, 0, 400, 400);
  UnitAt(own).selection = 3;
  UnitAt(own).maxMp = 90;
  ASSERT_TRUE(CastAbility(10, caster, own, 0, 0, &e));
  EXPECT_EQ(UnitAt(own).selection, 3u);  // its own side keeps its group
  EXPECT_EQ(UnitAt(own).hp, 50);
  // 30 percent of the maximum of 90.
  EXPECT_EQ(UnitAt(own).mp, 27);
  EXPECT_EQ(UnitAt(own).life & LIFE_OUT_OF_WORLD, 0u);

  const uint32_t reborn = Corpse(kWalker, 0, 400, 400);
  UnitAt(reborn).queueCount = 3;
  ASSERT_TRUE(CastAbility(25, caster, reborn, 0, 0, &e));
  EXPECT_EQ(UnitAt(reborn).hp, 15);
  EXPECT_EQ(UnitAt(reborn).queueCount, 0u);
  EXPECT_NE(UnitAt(reborn).life & LIFE_OUT_OF_WORLD, 0u);
}

}  // namespace
