/*
 * Checks how a unit's state and facing become a sprite index, without drawing anything. The state
 * code selects a rule, the rule together with status, life and other fields selects an action, and
 * the index is the action's first sprite plus the step's entry plus the offset of the facing's
 * column. The first two tests check the rule table and the facing map by themselves; the
 * UnitFrameTest cases run the whole path through UnitBodyFrame, where a sprite of -1 means that
 * nothing is drawn.
 */
#include "game/render/unit_frames.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"

namespace {

using R = UnitDrawRule;

// The states of each rule written out as ranges, the way the drawing rules are
// listed by rule: every state 0-137 must come out of the table with the rule
// it is listed under, and be listed exactly once.
const std::map<R, std::vector<std::pair<int, int>>> kListedStates = {
    {R::kNone, {{0, 0}, {7, 7}, {11, 11}, {15, 15}, {19, 19}, {24, 27}, {36, 36}, {38, 39}, {46, 47}, {52, 52},
                {59, 59}, {64, 64}, {68, 71}, {74, 82}, {89, 89}, {93, 94}, {98, 99}, {103, 104}, {107, 107},
                {109, 109}, {112, 114}, {118, 119}, {122, 124}, {128, 134}}},
    {R::kStanding, {{1, 1}, {5, 5}, {8, 9}, {12, 13}, {16, 16}, {20, 20}, {23, 23}, {28, 28}, {31, 31}, {35, 35},
                    {40, 40}, {43, 43}, {48, 48}, {51, 51}, {53, 54}, {60, 61}, {65, 66}, {72, 72}, {83, 83},
                    {86, 87}, {90, 90}, {95, 95}, {100, 100}, {108, 108}, {115, 116}, {125, 125}, {135, 136}}},
    {R::kMoving, {{2, 3}, {6, 6}, {10, 10}, {14, 14}, {18, 18}, {21, 22}, {30, 30}, {33, 34}, {37, 37}, {49, 50},
                  {55, 56}, {62, 63}, {67, 67}, {73, 73}, {85, 85}, {92, 92}, {97, 97}, {102, 102}, {106, 106},
                  {117, 117}, {127, 127}, {137, 137}}},
    {R::kAttacking, {{4, 4}, {29, 29}, {32, 32}, {57, 58}, {84, 84}, {88, 88}, {91, 91}, {101, 101}, {105, 105},
                     {126, 126}}},
    {R::kLoadedMoving, {{42, 42}, {44, 44}}},
    {R::kGathering, {{45, 45}}},
    {R::kRepairing, {{17, 17}}},
    {R::kWorking, {{41, 41}}},
    {R::kGlowRedBlue, {{96, 96}}},
    {R::kGlowGreenBlue, {{110, 111}}},
    {R::kMovingNoBerries, {{120, 120}}},
    {R::kBerryGathering, {{121, 121}}},
};

// Counting the listings as well as comparing rules catches mistakes in the list itself: a state
// left out counts 0 and one in two ranges counts 2.
TEST(UnitDrawRules, EveryStateHasTheRuleItIsListedUnder) {
  std::vector<int> listed(STATE_COUNT, 0);
  for (const auto& [rule, ranges] : kListedStates)
    for (const auto& [first, last] : ranges)
      for (int s = first; s <= last; ++s) {
        ++listed[s];
        EXPECT_EQ(UnitDrawRuleOf(static_cast<uint32_t>(s)), rule) << "state " << s;
      }
  for (uint32_t s = 0; s < STATE_COUNT; ++s) EXPECT_EQ(listed[s], 1) << "state " << s;
  // Bits above the code do not change the rule; codes past the table have none.
  EXPECT_EQ(UnitDrawRuleOf(0x40000000u | 4), R::kAttacking);
  EXPECT_EQ(UnitDrawRuleOf(138), R::kNone);
  EXPECT_EQ(UnitDrawRuleOf(0x00FFFFFF), R::kNone);
}

TEST(UnitDirections, ModesZeroAndNineMapFacingsToColumns) {
  UnitTypeRecord t{};
  // Indexed by facing, with entry 0 as padding. Facings 6, 7 and 8 reuse columns 4, 3 and 2, that
  // is 10 minus the facing, and are drawn mirrored.
  const int mode9Columns[9] = {0, 1, 2, 3, 4, 5, 4, 3, 2};
  for (uint32_t f = 1; f <= 8; ++f) {
    // Both start with values that are wrong for mode 0, so the call has to write them to pass.
    int32_t column = 0;
    bool mirrored = true;
    t.mirrorDirections = 0;
    ASSERT_TRUE(UnitDirectionColumn(t, f, column, mirrored));
    EXPECT_EQ(column, static_cast<int32_t>(f));
    EXPECT_FALSE(mirrored);
    t.mirrorDirections = 9;
    ASSERT_TRUE(UnitDirectionColumn(t, f, column, mirrored));
    EXPECT_EQ(column, mode9Columns[f]) << f;
    EXPECT_EQ(mirrored, f >= 6) << f;
  }
  int32_t column = 0;
  bool mirrored = false;
  // Facings count from 1 to 8; the type is still in mode 9 here.
  EXPECT_FALSE(UnitDirectionColumn(t, 0, column, mirrored));
  EXPECT_FALSE(UnitDirectionColumn(t, 9, column, mirrored));
}

// A type whose actions each have 4 frames in 8 columns, at store indexes
// 1000 x (action + 1).
class UnitFrameTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kType = 7;
  void SetUp() override {
    EmptyWorld(64, 64);
    UnitTypesReset();
    UnitTypeRecord& t = gUnitTypes[kType];
    for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
      t.aniLength[a] = 4;
      // 4 frames x 8 columns. The blocks of 32 sprites lie 1000 apart, so dividing an index by
      // 1000 gives back its action: 2010 / 1000 - 1 = 1.
      t.frameCount[a] = 32;
      for (int s = 0; s < 64; ++s) t.aniSequence[a][s] = s % 4;
      for (int c = 0; c < 8; ++c) t.directionStart[a][c] = 4 * c;
      gUnitFirstSprite[kType][a] = 1000 * (a + 1);
    }
    // The defaults for the tests below: facing 3 has column offset 8 and step 2 has entry 2, so a
    // standing unit shows sprite 1000 + 2 + 8 = 1010.
    u_.type = kType;
    u_.direction = 3;
    u_.stateTimer = 2;
  }
  void TearDown() override { UnitTypesReset(); }
  // The action whose sprites the frame shows, -1 for nothing.
  int ActionOf(const UnitFrame& f) const { return f.sprite < 0 ? -1 : f.sprite / 1000 - 1; }
  UnitTypeRecord& Type() { return gUnitTypes[kType]; }
  UnitRecord u_{};
};

TEST_F(UnitFrameTest, FrameIsFirstSpritePlusStepEntryPlusColumnOffset) {
  u_.state = 1;
  UnitFrame f = UnitBodyFrame(u_);
  EXPECT_EQ(f.sprite, 1000 + 2 + 4 * 2);
  EXPECT_EQ(f.column, 3);
  // Facing 7 now shares column 3 with facing 3, so the sprite is again 1010 and just the mirror
  // flag differs. Facing 5 is the last with its own column: 1000 + 2 + 16 = 1018.
  Type().mirrorDirections = 9;
  u_.direction = 7;
  f = UnitBodyFrame(u_);
  EXPECT_EQ(f.sprite, 1000 + 2 + 4 * 2);
  EXPECT_TRUE(f.mirrored);
  u_.direction = 5;
  f = UnitBodyFrame(u_);
  EXPECT_EQ(f.sprite, 1000 + 2 + 4 * 4);
  EXPECT_FALSE(f.mirrored);
}

struct ActionCase {
  const char* name;
  uint32_t state;
  uint32_t status;    // bit 0 berries, 1 second resource, 2 loaded
  uint32_t life;
  uint32_t param;     // +0x74
  int expected;       // action, -1 nothing
};

// Status 5 is berries plus loaded, 6 the second resource plus loaded, and 1 or 2 the resource
// without a load, which is why state 42 gives action 6 for status 5 but 5 for status 1. The bypass
// rows set bit 30 of the state: the unit then stands, or gathers in state 83, instead of following
// its rule, unless life bit 17 or 5 keeps the rule in force.
TEST_F(UnitFrameTest, StateRulesPickTheirActions) {
  const ActionCase cases[] = {
      {"standing", 1, 0, 0, 0, 0},
      {"standing with berries", 1, 5, 0, 0, 8},
      {"standing with water", 1, 6, 0, 0, 13},
      {"moving", 2, 0, 0, 0, 1},
      {"moving loaded with berries", 2, 5, 0, 0, 6},
      {"attacking", 4, 0, 0, 0, 2},
      {"worker in state 42 with berries", 42, 5, 0, 0, 6},
      {"worker in state 42 empty", 42, 1, 0, 0, 5},
      {"state 44 with water", 44, 6, 0, 0, 11},
      {"state 44 without", 44, 2, 0, 0, 10},
      {"gathering berries", 45, 1, 0, 0, 7},
      {"gathering water", 45, 2, 0, 0, 12},
      {"repairing", 17, 0, 0, 0, 9},
      {"working at berries", 41, 1, 0, 0, 4},
      {"working busy", 41, 0, 0, 1, -1},
      {"working", 41, 0, 0, 0, 9},
      {"moving without berries", 120, 0, 0, 0, 5},
      {"berry gathering", 121, 0, 0, 0, 4},
      {"glowing green and blue", 110, 5, 0, 0, 0},
      {"not drawn", 7, 0, 0, 0, -1},
      {"bypass standing", 0x40000000 | 2, 0, 0, 0, 0},
      {"bypass loaded", 0x40000000 | 2, 5, 0, 0, 8},
      {"bypass gathering state", 0x40000000 | 83, 2, 0, 0, 12},
      {"bypass kept by life bit 17", 0x40000000 | 2, 0, 1u << 17, 0, 1},
      {"bypass kept by life bit 5", 0x40000000 | 4, 0, 1u << 5, 0, 2},
  };
  // Each row sets all four fields, so nothing carries over from the row before.
  for (const ActionCase& c : cases) {
    u_.state = c.state;
    u_.status = c.status;
    u_.life = c.life;
    u_.stateParam = c.param;
    EXPECT_EQ(ActionOf(UnitBodyFrame(u_)), c.expected) << c.name;
  }
}

TEST_F(UnitFrameTest, MissingActionsFallBack) {
  u_.state = 4;
  u_.busyTicks = 1;
  u_.holdElapsed = 3;
  UnitFrame f = UnitBodyFrame(u_);  // attack while busy: standing at the held step
  // The held step 3 replaces the step timer's 2, so the index is 1011 and not 1010.
  EXPECT_EQ(f.sprite, 1000 + 3 + 8);
  u_.busyTicks = 0;
  Type().aniLength[ACTION_ATTACK] = 0;
  EXPECT_EQ(ActionOf(UnitBodyFrame(u_)), 0);
  u_.state = 45;
  u_.status = 1;
  Type().aniLength[ACTION_GATHER_NO_BERRIES] = 0;
  EXPECT_EQ(ActionOf(UnitBodyFrame(u_)), 0);
  // Standing carrying water without that action: the plain standing frame.
  u_.state = 1;
  u_.status = 6;
  Type().aniLength[ACTION_GATHER_WATER] = 0;
  EXPECT_EQ(ActionOf(UnitBodyFrame(u_)), 0);
  // No guard sprites: the move sprites with the guard's steps and the move columns.
  u_.status = 0;
  Type().frameCount[ACTION_GUARD] = 0;
  // The move action has entry 2 at this step, so the guard's 1 shows whose steps are used: 2000 +
  // 1 + 8 = 2009, where the move's own would give 2010.
  Type().aniSequence[ACTION_GUARD][2] = 1;
  f = UnitBodyFrame(u_);
  EXPECT_EQ(f.sprite, 2000 + 1 + 8);
}

TEST_F(UnitFrameTest, GlowingRedAndBlueNeedsItsMarker) {
  u_.state = 96;
  u_.carry = 0;
  EXPECT_EQ(ActionOf(UnitBodyFrame(u_)), -1);
  u_.carry = 1;
  // If the load counted, this status would give action 8, as it does for a standing unit.
  u_.status = 5;  // a load does not count while glowing
  EXPECT_EQ(ActionOf(UnitBodyFrame(u_)), 0);
}

TEST_F(UnitFrameTest, SixteenFacingWalkUsesOneRunOfColumns) {
  Type().moveMethod = 1;
  // In this mode the second column's offset serves as the spacing for all sixteen facings, so
  // facing 12 lies at 11 x 2 = 22 and the sprite is 2000 + 2 + 22 = 2024.
  Type().directionStart[ACTION_MOVE][1] = 2;
  u_.state = 2;
  u_.direction = 12;
  const UnitFrame f = UnitBodyFrame(u_);
  EXPECT_EQ(f.sprite, 2000 + 2 + 11 * 2);
  EXPECT_FALSE(f.mirrored);
  u_.direction = 17;
  EXPECT_EQ(UnitBodyFrame(u_).sprite, -1);
}

TEST_F(UnitFrameTest, OutOfRangeInputsDrawNothing) {
  u_.state = 1;
  // The table has 64 steps, 0 to 63.
  u_.stateTimer = 64;  // past the step table
  EXPECT_EQ(UnitBodyFrame(u_).sprite, -1);
  u_.stateTimer = 2;
  for (uint32_t facing : {0u, 9u, 0xFFFFFFFFu}) {
    u_.direction = facing;
    EXPECT_EQ(UnitBodyFrame(u_).sprite, -1) << facing;
  }
  u_.direction = 8;
  // Offset 30 plus step entry 2 is 32, one past the last valid frame, 31.
  Type().directionStart[0][7] = 30;  // frame 32 of 32 sprites
  EXPECT_EQ(UnitBodyFrame(u_).sprite, -1);
  // The sum must not fall below 0 either: -31 + 30 = -1 at facing 8, and -31 + 0 at facing 1
  // below.
  Type().aniSequence[0][2] = -31;
  EXPECT_EQ(UnitBodyFrame(u_).sprite, -1);
  u_.direction = 1;
  EXPECT_EQ(UnitBodyFrame(u_).sprite, -1);
  gUnitFirstSprite[kType][0] = -1;  // a type without the action's sprites
  // At facing 1 this makes the frame 0, which is in range, so the missing first sprite is the
  // reason nothing is drawn.
  Type().aniSequence[0][2] = 0;
  EXPECT_EQ(UnitBodyFrame(u_).sprite, -1);
}

}  // namespace
