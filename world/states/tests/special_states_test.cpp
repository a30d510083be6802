/*
 * Drives the handlers for merging, casting, portals, taking food, transforming and research by
 * putting a unit straight into a state, filling the fields its handler reads, and calling that
 * handler directly or through UnitTick. SetUp prepares the types, tables and hooks the tests
 * share, and a test then alters table entries for its own case. Unit fields change meaning with
 * the state: target is a partner, a giver or an upgrade number, and carry is a former type while
 * merging but a full food amount while taking. A test that sets up the wrong field for a state
 * therefore checks something else.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/effects/effect_pool.h"
#include "world/movement/tests/walk_world.h"
#include "world/orders/order_requests.h"
#include "world/random/game_random.h"
#include "world/states/special_states.h"
#include "world/tick/unit_tick.h"
#include "world/types/weapon_tables.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace {

// The hooks below are lambdas without captures, so what they record has to live outside the
// fixture. SetUp empties it, or one test would see another's units.
std::vector<uint32_t> gRemoved, gAdded;
std::vector<int32_t> gSpecialAnnounced;
// The answer of the selectionCount hook; a test sets it instead of really selecting units.
int32_t gSelected = 0;

// Walkers (type 1) merge in pairs into type 8, which takes 3 ticks to form;
// selection and announcements are recorded. Magic costs nothing and shows
// no casting flash, so every active effect is a cast.
class SpecialStatesTest : public WalkWorld {
 protected:
  static constexpr uint32_t kMerged = 8;
  static constexpr uint32_t kMergeTicks = 3;

  void SetUp() override {
    WalkWorld::SetUp();
    gUnitTypes[kWalker].combineUnit = kMerged;
    // Two parts at 1 equal the merged type's 2, so a merge adds no supply and the supply limits
    // stay out of the way of tests that are not about them.
    gUnitTypes[kWalker].foodUsed = 1;
    gUnitTypes[kMerged].foodUsed = 2;
    gUnitTypes[kMerged].buildTime = kMergeTicks;
    gUnitTypes[kMerged].hp = 80;
    SetWalker(kMerged, MOVE_CLASS_LAND, 3);
    gRemoved.clear();
    gAdded.clear();
    gSpecialAnnounced.clear();
    gSelected = 0;
    EffectPoolFresh();
    WeaponTablesReset();
    // Covers the point 200 pixels away in the cast start test, which lowers this to 199 to put the
    // same point out of range.
    gUnitTypes[kWalker].sight = 250;
    gWorldGameHooks.selectionRemove = [](uint32_t unit) { gRemoved.push_back(unit); };
    gWorldGameHooks.selectionCount = [] { return gSelected; };
    gWorldGameHooks.selectionAdd = [](uint32_t unit) { gAdded.push_back(unit); };
    gWorldGameHooks.announceMessageLine = [](int32_t line) { gSpecialAnnounced.push_back(line); };
  }

  // Follows the pool's active list through next until index 0, which ends it.
  static int Casts() {
    int n = 0;
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) ++n;
    return n;
  }

  // Two walkers, `apart` pixels between their centres, walking to merge.
  static std::pair<uint32_t, uint32_t> Pair(int32_t apart) {
    // Both stand at y 100, so `apart` is the whole distance. Each names the other as target; a
    // merge of three closes the same kind of ring.
    const uint32_t u = Spawn(kWalker, 100, 100, STATE_MERGE_WALK), p = Spawn(kWalker, 100 + apart, 100, STATE_MERGE_WALK);
    UnitAt(u).target = p;
    UnitAt(p).target = u;
    return {u, p};
  }

  // A pair whose merge has started.
  static std::pair<uint32_t, uint32_t> Merging() {
    // At distance 0 the pair is ready, so one call of StateMergeWalk starts the merge. The first
    // unit becomes the merged one and the second leaves the world.
    const auto pair = Pair(0);
    StateMergeWalk(pair.first);
    return pair;
  }

  // The state field also holds flags such as STATE_KILL_REQUEST, so the code has to be masked out
  // before it is compared.
  static uint32_t Code(uint32_t unit) { return UnitAt(unit).state & STATE_CODE_MASK; }
};

TEST_F(SpecialStatesTest, PartnersMergeOnceTheirCentresAre10ApartNot11) {
  const auto [u, p] = Pair(11);
  EXPECT_EQ(MergeCheck(u), MergeReadiness::NotYet);
  UnitAt(p).x = 110;
  EXPECT_EQ(MergeCheck(u), MergeReadiness::Ready);
  StateMergeWalk(u);
  const UnitRecord& m = UnitAt(u);
  EXPECT_EQ(m.state, STATE_MERGING);
  EXPECT_EQ(m.type, kMerged);
  // While merging, carry keeps the type the unit had before, since its type field already says
  // kMerged.
  EXPECT_EQ(m.carry, static_cast<int32_t>(kWalker));
  EXPECT_EQ(m.busyTicks, kMergeTicks);
  const UnitRecord& q = UnitAt(p);
  EXPECT_EQ(q.state, STATE_MERGING);
  EXPECT_EQ(q.carry, 0);
  // Masking both flags checks two things at once: the partner is out of the world and no longer in
  // play.
  EXPECT_EQ(q.life & (LIFE_IN_PLAY | LIFE_OUT_OF_WORLD), LIFE_OUT_OF_WORLD);
  EXPECT_EQ(gRemoved, (std::vector<uint32_t>{p}));
}

TEST_F(SpecialStatesTest, TheMergeCompletesWhenTheMergeTimeHasPassed) {
  const auto [u, p] = Merging();
  // Completion takes both parts off the count and adds one merged unit: walkers go from 2 to 0,
  // kMerged from 0 to 1.
  gMapHeaderBlock.typeCount[0][kWalker] = 2;
  UnitAt(u).level = 3;
  UnitAt(p).level = 4;
  // With kMergeTicks at 3, two ticks leave the merge running and the third completes it.
  UnitTick(u);
  UnitTick(u);
  EXPECT_EQ(Code(u), STATE_MERGING);
  EXPECT_EQ(UnitAt(p).status & (1u << 8), 0u);
  UnitTick(u);
  EXPECT_EQ(Code(u), STATE_IDLE);
  EXPECT_NE(UnitAt(p).status & (1u << 8), 0u);  // freed at the end of the update
  EXPECT_EQ(UnitAt(u).level, 3);
  EXPECT_EQ(gMapHeaderBlock.typeCount[0][kWalker], 0);
  EXPECT_EQ(gMapHeaderBlock.typeCount[0][kMerged], 1);
}

TEST_F(SpecialStatesTest, NoMaximumHitPointsToShareLeaveTheMergedUnitWhole) {
  const auto [u, p] = Merging();
  // Maxima of -5 and 0 give no positive total to work out a share from, so the unit must end with
  // the 80 hit points of its new type.
  UnitAt(u).maxHp = -5;  // triggers can set such maxima
  UnitAt(p).maxHp = 0;
  // With no busy ticks left, the next StateMerging completes the merge at once.
  UnitAt(u).busyTicks = 0;
  StateMerging(u);
  EXPECT_EQ(UnitAt(u).hp, 80);
}

TEST_F(SpecialStatesTest, ThreeUnitsOfTypes36_39And40MergeIntoType43) {
  for (uint32_t t : {36u, 39u, 40u, 43u}) {
    SetWalker(t, MOVE_CLASS_LAND, 3);
    // Three parts at 1 equal type 43's 3, so this merge needs no free supply either.
    gUnitTypes[t].foodUsed = t == 43 ? 3 : 1;
  }
  gUnitTypes[43].buildTime = 5;
  const uint32_t u = Spawn(36, 100, 100, STATE_MERGE_WALK), p = Spawn(39, 100, 110, STATE_MERGE_WALK);
  const uint32_t r = Spawn(40, 111, 100, STATE_MERGE_WALK);
  // The three targets form a ring, u to p to r and back to u, through which all the parts can be
  // reached from any one of them.
  UnitAt(u).target = p;
  UnitAt(p).target = r;
  UnitAt(r).target = u;
  EXPECT_EQ(MergeCheck(u), MergeReadiness::NotYet);  // the third is 11 away
  UnitAt(r).x = 110;
  StateMergeWalk(u);
  EXPECT_EQ(UnitAt(u).type, 43u);
  EXPECT_EQ(UnitAt(u).busyTicks, 5u);
  // The partners leave the selection in ring order, p before r; u stays, as it becomes the merged
  // unit.
  EXPECT_EQ(gRemoved, (std::vector<uint32_t>{p, r}));
  EXPECT_EQ(UnitAt(r).life & LIFE_OUT_OF_WORLD, LIFE_OUT_OF_WORLD);
  UnitAt(u).busyTicks = 0;
  StateMerging(u);
  EXPECT_NE(UnitAt(p).status & (1u << 8), 0u);
  EXPECT_NE(UnitAt(r).status & (1u << 8), 0u);
  EXPECT_EQ(Code(u), STATE_IDLE);
}

TEST_F(SpecialStatesTest, WhenAPartnerDiesTheMergedUnitDies) {
  const auto [u, p] = Merging();
  // The merge time has not run out here, so the kill request comes from the partner's death and
  // not from completion.
  UnitAt(p).life |= LIFE_DEAD;
  StateMerging(u);
  EXPECT_NE(UnitAt(u).state & STATE_KILL_REQUEST, 0u);
}

TEST_F(SpecialStatesTest, CancellingBringsThePartnerBackSelectedWhileFewerThan14AreSelected) {
  // 13 and 14 lie on either side of the limit: with 13 selected the partner is added as the
  // fourteenth, with 14 it comes back unselected.
  for (const int32_t selected : {13, 14}) {
    UnitPoolFresh();
    gAdded.clear();
    gSelected = selected;
    const auto [u, p] = Merging();
    UnitAt(u).selection |= SELECTION_SELECTED;
    // The last value, -1, makes this merge request a cancel; the next test puts the same -1 into
    // targetY itself.
    UnitAt(u).pending = {REQUEST_MERGE, p, 0, -1};
    UnitTick(u);
    const UnitRecord& m = UnitAt(u);
    EXPECT_EQ(Code(u), STATE_IDLE);
    EXPECT_EQ(m.type, kWalker);
    EXPECT_EQ(m.busyTicks, 0u);
    const UnitRecord& q = UnitAt(p);
    EXPECT_EQ(Code(p), STATE_IDLE);
    EXPECT_EQ(q.life & (LIFE_IN_PLAY | LIFE_OUT_OF_WORLD), LIFE_IN_PLAY);
    EXPECT_EQ((q.selection & SELECTION_SELECTED) != 0, selected < 14) << selected;
    EXPECT_EQ(gAdded.size(), selected < 14 ? 1u : 0u);
  }
}

// Outside a merge carry is not a former type. Restoring the type from it here would turn the
// walker into type 77, so a cancel must first make sure that a merge is under way.
TEST_F(SpecialStatesTest, ACancelOfNoMergeChangesNoType) {
  const uint32_t u = Spawn(kWalker, 100, 100, STATE_MERGE_START);
  const uint32_t other = Spawn(kWalker, 200, 100);
  UnitAt(u).carry = 77;  // a gatherer's load, say
  UnitAt(u).target = other;
  UnitAt(u).targetY = -1;
  StateMergeStart(u);
  EXPECT_EQ(UnitAt(u).type, kWalker);
  EXPECT_EQ(Code(u), STATE_IDLE);
}

// The supply of the merged type beyond its parts' must fit under the smaller
// of the supply provided and the cap; the local player hears why not.
TEST_F(SpecialStatesTest, AMergeNeedsFreeSupplyForWhatTheMergedTypeAddsToItsParts) {
  gUnitTypes[kMerged].foodUsed = 3;  // one more than the two walkers
  gPlayerSlots.tribes[0] = 2;
  struct Case {
    int32_t used, provided, cap;
    MergeReadiness readiness;
    std::vector<int32_t> announced;
  };
  // The merge adds 3 - 2 = 1, so 11 supply is needed each time. The limits are min(11, 20) = 11,
  // which is enough, then min(10, 20) = 10 and min(30, 10) = 10, which are not; the smaller value
  // decides which line is announced.
  const Case cases[] = {
      {10, 11, 20, MergeReadiness::Ready, {}},
      {10, 10, 20, MergeReadiness::Failed, {107}},  // more supply buildings needed
      {10, 30, 10, MergeReadiness::Failed, {97}},   // the maximum is reached
  };
  for (const Case& c : cases) {
    UnitPoolFresh();
    gSpecialAnnounced.clear();
    gSupplyUsed[0] = c.used;
    gSupplyProvided[0] = c.provided;
    gMapHeaderBlock.supplyCap[0] = c.cap;
    const auto pair = Pair(0);
    EXPECT_EQ(MergeCheck(pair.first), c.readiness) << c.provided;
    EXPECT_EQ(gSpecialAnnounced, c.announced);
  }
  // Supply still stands as the last case left it, so player 0's merge fails again, now without a
  // message.
  gPlayerSlots.userPlayer = 1;  // another player's merge fails silently
  gSpecialAnnounced.clear();
  EXPECT_EQ(MergeCheck(Pair(0).first), MergeReadiness::Failed);
  EXPECT_TRUE(gSpecialAnnounced.empty());
}

TEST_F(SpecialStatesTest, APartnerThatLeftItsMergeFailsIt) {
  const auto [u, p] = Pair(0);
  // The pair stands at distance 0, so the partner's state alone makes the check fail.
  UnitAt(p).state = STATE_IDLE;
  EXPECT_EQ(MergeCheck(u), MergeReadiness::Failed);
  StateMergeWalk(u);
  EXPECT_EQ(Code(u), STATE_IDLE);
}

// Swings of four frames with a hit on frame 1.
TEST_F(SpecialStatesTest, TheSwingCastsOnItsHitFrameAndEndsByKind) {
  gUnitTypes[kWalker].aniLength[2] = 4;
  // Clears all eight hit frames before setting one, so that a swing has a single hit and casts
  // once.
  for (int i = 0; i < 8; ++i) gUnitTypes[kWalker].attackPoints[i] = -1;
  gUnitTypes[kWalker].attackPoints[0] = 1;
  struct Case {
    int32_t kind;
    int ticks;    // until the swing is over
    bool killed;  // the caster dies with its swing
  };
  gMagicTable[9].manaEffect = gMagicTable[9].defenceEffect = 1;  // one meteor
  const uint32_t target = Spawn(kWalker, 150, 100);
  // Kinds 9 and 1 play all four frames, while 0 and 16 end on the second call, right at hit frame
  // 1. The loop makes one call fewer than `ticks`, so the call after it must be the one that ends
  // the swing.
  for (const Case c : {Case{9, 4, true}, Case{1, 4, false}, Case{0, 2, false}, Case{16, 2, false}}) {
    EffectPoolFresh();
    const uint32_t u = Spawn(kWalker, 100, 100, STATE_CAST);
    UnitAt(u).stateParam = static_cast<uint32_t>(c.kind);
    UnitAt(u).target = target;
    UnitAt(u).targetX = 150;
    UnitAt(u).targetY = 100;
    UnitAt(u).status = STATUS_BUSY;
    for (int t = 1; t < c.ticks; ++t) StateCast(u);
    EXPECT_EQ(Code(u), STATE_CAST) << c.kind;
    StateCast(u);
    EXPECT_EQ(Casts(), 1) << c.kind;
    EXPECT_EQ(UnitAt(u).status & STATUS_BUSY, 0u);
    EXPECT_EQ((UnitAt(u).state & STATE_KILL_REQUEST) != 0, c.killed) << c.kind;
    // A killed caster keeps its STATE_CAST code, as its end is only a flag in the state field; the
    // others go idle.
    EXPECT_EQ(Code(u), c.killed ? STATE_CAST : STATE_IDLE) << c.kind;
  }
}

TEST_F(SpecialStatesTest, TheCastStartsBySwingOrAtOnceOrNotAtAll) {
  gMagicTable[1].orderTarget = 1;
  const uint32_t u = Spawn(kWalker, 100, 100, STATE_CAST_START);
  // Runs one cast start from fresh effects and a fresh state and returns the state code it led to.
  // Without a target the cast is at the point (300, 100), 200 pixels to the right of the caster.
  auto start = [&](int32_t kind, uint32_t target = 0) {
    EffectPoolFresh();
    UnitAt(u).state = STATE_CAST_START;
    UnitAt(u).stateParam = static_cast<uint32_t>(kind);
    UnitAt(u).target = target;
    UnitAt(u).targetX = 300;
    UnitAt(u).targetY = 100;
    StateCastStart(u);
    return Code(u);
  };
  EXPECT_EQ(start(1), STATE_CAST);
  EXPECT_EQ(UnitAt(u).direction, 3u);  // toward the point
  EXPECT_EQ(UnitAt(u).status & STATUS_BUSY, STATUS_BUSY);
  // The point is also kept as the order point, from which an approach later restores the target.
  EXPECT_EQ(UnitAt(u).orderX, 300);
  gMagicTable[24].radius = 100;
  EXPECT_EQ(start(24, Spawn(kWalker, 150, 100)), STATE_IDLE);  // cast at once
  EXPECT_EQ(Casts(), 1);
  gMagicTable[1].mpCost = 1000;  // the costs cannot be paid
  EXPECT_EQ(start(1), STATE_IDLE);
  gMagicTable[1].mpCost = 0;
  const uint32_t corpse = Spawn(kWalker, 120, 100);
  EXPECT_EQ(start(10, corpse), STATE_IDLE);  // alive: nothing to raise
  UnitAt(corpse).life |= LIFE_DEAD;
  EXPECT_EQ(start(28, corpse), STATE_CAST);
  // On a dead unit targetX is no position: 1 marks the death animation as over, and kind 28 then
  // refuses the corpse it accepted just before.
  UnitAt(corpse).targetX = 1;  // its death animation is over
  EXPECT_EQ(start(28, corpse), STATE_IDLE);
  gUnitTypes[kWalker].sight = 199;  // the point lies 200 away
  EXPECT_EQ(start(1), STATE_CAST_APPROACH);
  gMagicTable[1].orderTarget = 3;  // a unit, and none given
  EXPECT_EQ(start(1), STATE_IDLE);
  EXPECT_EQ(Casts(), 0);
}

TEST_F(SpecialStatesTest, AnApproachInRangeStartsOverAtTheOrderPoint) {
  const uint32_t u = Spawn(kWalker, 100, 100, STATE_CAST_APPROACH);
  UnitRecord& r = UnitAt(u);
  r.orderX = 400;
  r.orderY = 120;
  // Differs from orderX, so the test can tell a target that was restored from one left alone.
  r.targetX = 380;
  StateCastApproach(u);
  EXPECT_EQ(r.state, STATE_CAST_START);
  EXPECT_EQ(r.targetX, 400);
  EXPECT_EQ(r.targetY, 120);
}

TEST_F(SpecialStatesTest, ThePortalSpins15TicksThenDrawsYThenX) {
  gMapProperties.height = 20;  // unequal bounds show the order of the draws
  const uint32_t u = Spawn(kWalker, 100, 100, STATE_PORTAL);
  UnitRecord& r = UnitAt(u);
  r.direction = 7;
  r.life |= LIFE_EFFECT_27;
  r.status |= STATUS_BUSY | STATUS_CANNOT_MOVE;
  for (int t = 0; t < 14; ++t) StatePortal(u);
  // Directions run from 1 to 8. Fourteen steps are one full turn and six more, so 7 becomes 13 - 8
  // = 5.
  EXPECT_EQ(r.direction, 5u);  // 7, 8, 1, ... fourteen steps on
  EXPECT_EQ(r.state, STATE_PORTAL);
  // Draws the expected numbers first and then puts the generator back, so that the fifteenth
  // StatePortal call draws the same ones. The y must stay declared before the x, as declarators
  // are evaluated from left to right.
  const GameRandomState saved = gMapHeaderBlock.gameRandom;
  const int32_t y = static_cast<int32_t>(GameRandom(20) * 32), x = static_cast<int32_t>(GameRandom(32) * 32);
  gMapHeaderBlock.gameRandom = saved;
  StatePortal(u);
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  // cellX is compared with the pixel position, not with a cell number.
  EXPECT_EQ(r.cellX, x);
  EXPECT_EQ(r.target, 0u);
  EXPECT_EQ(r.state, STATE_IDLE);
  EXPECT_EQ(r.life & LIFE_EFFECT_27, 0u);
  EXPECT_EQ(r.status & (STATUS_BUSY | STATUS_CANNOT_MOVE), 0u);
}

TEST_F(SpecialStatesTest, FoodComesOnlyFromAUnitCarryingStrictlyMoreThanIsMissing) {
  struct Case {
    int32_t has, taken, left;
  };
  // With 8 missing, a giver that has 8 gives nothing, while one that has 9 gives 8 and keeps 1,
  // filling the taker to 2 + 8 = 10.
  for (const Case c : {Case{8, 2, 8}, Case{9, 10, 1}}) {
    const uint32_t taker = Spawn(kWalker, 100, 100, STATE_TAKE), giver = Spawn(kWalker, 110, 100);
    UnitAt(taker).target = giver;
    UnitAt(taker).carry = 10;
    UnitAt(taker).progress = 2;  // 8 missing
    UnitAt(giver).progress = c.has;
    StateTake(taker);
    EXPECT_EQ(UnitAt(taker).progress, c.taken) << c.has;
    EXPECT_EQ(UnitAt(giver).progress, c.left) << c.has;
    EXPECT_EQ(Code(taker), STATE_IDLE);
  }
}

TEST_F(SpecialStatesTest, TakingStartsBesideTheGiverAndSendsItIdle) {
  const uint32_t taker = Spawn(kWalker, 100, 100, STATE_TAKE_START);
  const uint32_t giver = Spawn(kWalker, 120, 100, STATE_MOVE_WALK);
  UnitAt(taker).target = giver;
  StateTakeStart(taker);
  EXPECT_EQ(Code(taker), STATE_TAKE);
  EXPECT_EQ(Code(giver), STATE_IDLE);
  UnitAt(taker).state = STATE_TAKE_START;
  // At 20 pixels taking began at once; at 300 the taker has to walk, and heads for the giver's
  // position.
  UnitAt(giver).x = 400;
  StateTakeStart(taker);
  EXPECT_EQ(Code(taker), STATE_TAKE_WALK);
  EXPECT_EQ(UnitAt(taker).targetX, 400);
}

TEST_F(SpecialStatesTest, Type40GainsDefenceWhileTransformedAndLosesItBack) {
  constexpr uint32_t kBeast = 40, kForm = 41;
  SetWalker(kBeast, MOVE_CLASS_LAND, 3);
  SetWalker(kForm, MOVE_CLASS_LAND, 3);
  // The two types name each other, so the same field leads there and back.
  gUnitTypes[kBeast].disguiseUnit = kForm;
  gUnitTypes[kForm].disguiseUnit = kBeast;
  const uint32_t u = Spawn(kBeast, 100, 100, STATE_TRANSFORM);
  UnitRecord& r = UnitAt(u);
  r.dp = 5;
  r.abilities = 0x20801;
  // Fifteen calls leave the type unchanged; the sixteenth makes the change, raising dp by 30 and
  // saving the old abilities in stateSave.
  for (int t = 0; t < 15; ++t) StateTransform(u);
  r.pending = {REQUEST_MOVE, 0, 50, 50};  // lost with the change
  EXPECT_EQ(r.type, kBeast);
  StateTransform(u);
  EXPECT_EQ(r.type, kForm);
  EXPECT_EQ(r.dp, 35);
  EXPECT_EQ(r.abilities, 0x8002011u);
  EXPECT_EQ(r.stateSave, 0x20801u);
  EXPECT_EQ(r.life & LIFE_TRANSFORMED, LIFE_TRANSFORMED);
  EXPECT_EQ(r.pending.code, 0u);
  EXPECT_EQ(Code(u), STATE_IDLE);
  r.state = STATE_TRANSFORM_BACK;
  // The change back also takes 16 calls, counted from a timer of 0.
  r.stateTimer = 0;
  for (int t = 0; t < 16; ++t) StateTransformBack(u);
  EXPECT_EQ(r.type, kBeast);
  EXPECT_EQ(r.dp, 5);
  EXPECT_EQ(r.abilities, 0x20801u);
  EXPECT_EQ(r.life & LIFE_TRANSFORMED, 0u);
}

TEST_F(SpecialStatesTest, AUnitResearchesUntilTheUpgradeIsDone) {
  UpgradeTableReset();
  gUpgradeTable[3].maxLevel = 1;  // its first level needs no building
  const uint32_t u = Spawn(kWalker, 100, 100, STATE_RESEARCH_START);
  // For research, target is the index of the upgrade and not a unit.
  UnitAt(u).target = 3;
  // A leftover value that StateResearchStart has to clear before research begins.
  UnitAt(u).workY = 9;
  StateResearchStart(u);
  EXPECT_EQ(Code(u), STATE_RESEARCH);
  EXPECT_EQ(UnitAt(u).workY, 0);
  // The bound keeps research that does not finish from hanging the test; the idle check after the
  // loop then fails.
  for (int t = 0; t < 100000 && Code(u) == STATE_RESEARCH; ++t) StateResearch(u);
  EXPECT_EQ(Code(u), STATE_IDLE);
  EXPECT_EQ(UpgradeLevel(0, 3), 1);

  UnitAt(u).state = STATE_RESEARCH_START;  // at its maximum level
  StateResearchStart(u);
  EXPECT_EQ(Code(u), STATE_IDLE);
}

}  // namespace
