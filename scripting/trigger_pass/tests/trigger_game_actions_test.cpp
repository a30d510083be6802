/*
 * Tests the actions that change the game around the units: unit availability, counters, alliances,
 * status display, computer players, voice, view movement and on-screen labels. Tables of rows run
 * actions in sequence on shared global state, so an expected value often depends on the rows above
 * it. The view and label tests call TriggerPass with 0 for the tick pass and 1 for the frame pass,
 * because those actions run in just one of the two. A fake renderer counts the frames they
 * produce.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scripting/ai_state/ai_state.h"
#include "scripting/trigger_pass/tests/trigger_fixture.h"
#include "world/overrides/overrides.h"
#include "world/services/game_clock.h"

using namespace trigger_test;

namespace {

class TriggerGameActionsTest : public ::testing::Test {
 protected:
  TriggerGameActionsTest() {
    TriggerWorld();
    // The tests add up the whole table, so it has to start at zero.
    std::memset(gUnitAvailabilityTable, 0, sizeof gUnitAvailabilityTable);
    // A recognisable place that no clock action has written yet; the display test relies on it to
    // see when the clock is placed.
    gGameClockPlace = {0, 0, 7};
    a = PlaceUnit(0, 100, 100);
    Location(0, 64, 64, 192, 192);
    Location(1, 3000, 2000, 3100, 2100);
    Team(0, {a});
  }
  uint32_t a;
};

TEST_F(TriggerGameActionsTest, AvailabilityBytesOfEveryPlayerAndType) {
  TriggerAction act{};
  act.code = 56;
  struct Row {
    int32_t player, type, byte;
  };
  // The parameter bytes come in two blocks. Types 0 to 95 are at player * 96 + type, so player 7
  // starts at 672. Types 96 to 169 follow from byte 768 with 74 per player: player 7, type 169 is
  // at 768 + 7 * 74 + 73 = 1359. The rows are the corners of both blocks.
  const Row rows[] = {{0, 0, 0},      {0, 95, 95},        {0, 96, 768},       {0, 169, 841},
                      {7, 0, 672},    {7, 95, 767},       {7, 96, 1286},      {7, 169, 1359}};
  for (const Row& r : rows) act.params[r.byte] = 1;
  TriggerRunAction(act);
  int available = 0;
  for (auto& player : gUnitAvailabilityTable)
    for (uint8_t v : player) available += v;
  // The total shows that nothing besides the eight marked entries was set.
  EXPECT_EQ(available, 8);
  for (const Row& r : rows) EXPECT_EQ(gUnitAvailabilityTable[r.player][r.type], 1) << r.player << " " << r.type;

  // Action 119 clears one entry and 115 sets one, so the total is 8 again before the out-of-range
  // pairs are tried.
  RunAction(119, {7, 169});
  EXPECT_EQ(gUnitAvailabilityTable[7][169], 0);
  RunAction(115, {3, 40});
  EXPECT_EQ(gUnitAvailabilityTable[3][40], 1);
  for (auto [player, type] : {std::pair{8, 40}, {-1, 40}, {3, 170}, {3, -1}}) RunAction(115, {player, type});
  available = 0;
  for (auto& player : gUnitAvailabilityTable)
    for (uint8_t v : player) available += v;
  EXPECT_EQ(available, 8) << "out of range: nothing";
}

TEST_F(TriggerGameActionsTest, WordsOfPlayersCountersAndTriggers) {
  struct Row {
    int32_t code;
    std::vector<int32_t> params;
    const void* word;   // a word of a packed record: read by copy
    int32_t expected;
  };
  MapHeaderBlock& h = gMapHeaderBlock;
  h.clockSeconds = 50;
  h.buildingsKilled[3] = 9;
  gTriggerBlock.specialCounts[25] = 4;
  const void* alliance = &gPlayerSlots.allianceMask[8];
  // The order matters, since each row continues from the last. Counter 25 goes from 4 to 10, then
  // to -5, as it has no floor at 0, and is then set to 7. Action 116 writes the unit kills and
  // clears the building kills, so it appears twice to check both words. Actions 53 and 54 set and
  // clear one bit per player in the alliance mask; bad indices leave the previous value.
  const Row rows[] = {
      {61, {-20}, static_cast<const void*>(&h.clockSeconds), 30},
      {100, {2, 55}, &h.supplyCap[2], 55},
      {100, {8, 66}, &h.supplyCap[2], 55},
      {101, {25, 6}, &gTriggerBlock.specialCounts[25], 10},
      {102, {25, 15}, &gTriggerBlock.specialCounts[25], -5},
      {109, {25, 7}, &gTriggerBlock.specialCounts[25], 7},
      {101, {26, 1}, &gTriggerBlock.specialCounts[25], 7},
      {109, {-1, 1}, &gTriggerBlock.specialCounts[25], 7},
      {116, {3, 12}, &h.unitsKilled[3], 12},
      {116, {3, 12}, &h.buildingsKilled[3], 0},
      {117, {3, 4}, &h.unitsKilled[3], 4},
      {117, {8, 5}, &h.unitsKilled[3], 4},
      {118, {300, 20}, static_cast<const void*>(&h.scoreDisplayX), 300},
      {118, {300, 20}, static_cast<const void*>(&h.scoreDisplayY), 20},
      {53, {5}, alliance, 1 << 5},
      {53, {0}, alliance, 1 << 5 | 1},
      {53, {8}, alliance, 1 << 5 | 1},
      {54, {5}, alliance, 1},
      {54, {-1}, alliance, 1},
  };
  for (const Row& r : rows) {
    TriggerAction act{};
    act.code = r.code;
    for (size_t i = 0; i < r.params.size(); ++i) std::memcpy(act.params + 4 * i, &r.params[i], 4);
    TriggerRunAction(act);
    int32_t word;
    std::memcpy(&word, r.word, 4);
    EXPECT_EQ(word, r.expected) << "action " << r.code;
  }
  struct Switch {
    int32_t code, trigger;
    uint8_t enabled;
  };
  for (const Switch& r : {Switch{91, 7, 0}, Switch{92, 7, 1}, Switch{91, 1024, 1}, Switch{91, -1, 1}}) {
    RunAction(r.code, {r.trigger});
    EXPECT_EQ(gTriggerBlock.triggers[7].enabled, r.enabled) << "action " << r.code << " of " << r.trigger;
  }
}

TEST_F(TriggerGameActionsTest, StatusDisplayFlagsAndTheClockAtItsOwnPlace) {
  MapHeaderBlock& h = gMapHeaderBlock;
  struct Row {
    int32_t code, p0;
    uint32_t display;
  };
  // The flags build up from row to row. Actions 105 and 106 set and clear the bit numbered by the
  // parameter but refuse 7 and -1. Bit 7 has its own actions: 108 and 114 set it, 107 and 113
  // clear it.
  const Row rows[] = {{105, 0, 0x01}, {105, 5, 0x21},  {105, 7, 0x21},  {105, -1, 0x21}, {108, 0, 0xA1},
                      {106, 0, 0xA0}, {107, 0, 0x20},  {114, 0, 0xA0},  {113, 0, 0x20},  {106, 7, 0x20},
                      {106, 5, 0x00}};
  for (const Row& r : rows) {
    RunAction(r.code, {r.p0});
    EXPECT_EQ(h.statusDisplay, r.display) << "action " << r.code << " with " << r.p0;
  }
  EXPECT_EQ(gGameClockPlace.x, 0) << "no clock action yet";
  RunAction(118, {200, 300});
  // Bit 6 is the one that also places the clock. It does not follow the score display, which was
  // just moved to (200, 300).
  RunAction(105, {6});
  EXPECT_EQ(h.statusDisplay, 0x40u);
  EXPECT_EQ(gGameClockPlace.x, 400) << "the clock keeps its own place";
  EXPECT_EQ(gGameClockPlace.y, 12);
  EXPECT_EQ(gGameClockPlace.colour, 1);
  EXPECT_EQ(h.scoreDisplayX, 200);
  for (int32_t code : {30, 41, 47}) {
    gGameClockPlace = {};
    RunAction(code, {10});
    EXPECT_EQ(gGameClockPlace.x, 400) << "action " << code;
  }
}

TEST_F(TriggerGameActionsTest, ComputerPlayersSwitchedOffAndOn) {
  for (int p = 0; p < AI_PLAYER_COUNT; ++p) gAiState.disabled[p] = 0;
  struct Row {
    int32_t code, player, disabled;
  };
  // Actions 104 and 112 switch a player off, 103 and 111 switch it on. The last row leaves player
  // 0 off, which is the single one counted at the end.
  for (const Row& r : {Row{104, 2, 1}, Row{103, 2, 0}, Row{112, 7, 1}, Row{111, 7, 0}, Row{112, 0, 1}}) {
    RunAction(r.code, {r.player});
    EXPECT_EQ(gAiState.disabled[r.player], r.disabled) << "action " << r.code;
  }
  RunAction(104, {8});
  RunAction(104, {-1});
  int off = 0;
  for (int p = 0; p < AI_PLAYER_COUNT; ++p) off += gAiState.disabled[p];
  EXPECT_EQ(off, 1);
}

TEST_F(TriggerGameActionsTest, VoiceOnlyWhenAskedAndSoundWorks) {
  static std::vector<int32_t> played;
  static bool sound = false;
  played.clear();
  gTriggerServices.dialogVoicePlay = [](int32_t v) { played.push_back(v); };
  gTriggerServices.soundAvailable = [] { return sound; };
  // Three calls cover the two needs separately: asked for without sound, sound without being
  // asked, and both. Just the last may play.
  RunAction(86, {1, 4});
  sound = true;
  RunAction(86, {0, 5});
  RunAction(86, {1, 6});
  EXPECT_EQ(played, std::vector<int32_t>{6});
}

TEST_F(TriggerGameActionsTest, ActionsWithoutEffectLeaveEverythingAsItWas) {
  std::vector<uint8_t> before(TRIGGER_BLOCK_SIZE);
  std::memcpy(before.data(), &gTriggerBlock, TRIGGER_BLOCK_SIZE);
  const MapHeaderBlock header = gMapHeaderBlock;
  for (int32_t code : {50, 80, 81, 82, 83, 84, 85, 87, 121}) RunAction(code, {0, 0, 0, 0});
  EXPECT_EQ(std::memcmp(before.data(), &gTriggerBlock, TRIGGER_BLOCK_SIZE), 0);
  EXPECT_EQ(std::memcmp(&header, &gMapHeaderBlock, sizeof header), 0);
}

TEST_F(TriggerGameActionsTest, TheLocalPlayersGlideRunsInTheTickPassOnItsMachineOnly) {
  // Player 3 is the one named by the action, so the loop covers that player's machine and another
  // one. The trigger fires on both, and just the first moves its view.
  for (uint32_t local : {3u, 4u}) {
    TriggerWorld();
    Location(1, 3000, 2000, 3100, 2100);
    FakeRenderer::Install(false);
    gPlayerSlots.userPlayer = local;
    TriggerRecord& r = Trigger(0, 0, {}, 110, {3, 1});
    TriggerPass(1);
    EXPECT_EQ(r.fired, 0) << "not in the frame pass";
    TriggerPass(0);
    EXPECT_EQ(r.fired, 1);
    // The one pass counted is the explicit call above; the renderer was installed without a frame
    // pass of its own.
    EXPECT_EQ(gTriggerPassCounts.framePasses, 1u) << "its frames run no frame pass";
    if (local == 3) {
      EXPECT_GT(FakeRenderer::frames, 2);
      EXPECT_EQ(gTriggerPassCounts.drawPasses, static_cast<uint64_t>(FakeRenderer::frames));
      // The glide ends centred on the location: (3000 + 3100) / 2 = 3050, with half the 640-pixel
      // view to the left of it.
      EXPECT_EQ(FakeRenderer::viewX + 320, 3050);
    } else {
      EXPECT_EQ(FakeRenderer::frames, 0) << "another player's machine";
    }
  }
  // Without a renderer the glide moves the view and runs nothing else.
  TriggerWorld();
  Location(1, 3000, 2000, 3100, 2100);
  Trigger(0, 0, {}, 110, {0, 1});
  TriggerPass(0);
  EXPECT_EQ(gTriggerPassCounts.framePasses + gTriggerPassCounts.repeatedFramePasses, 0u);
}

TEST_F(TriggerGameActionsTest, TheCounterLabelRunsInTheFramePassOnly) {
  // The tick pass must leave the trigger unfired for the frame pass to draw it. While kept it
  // never counts as fired; once keep is cleared, the next frame pass uses it up.
  TriggerRecord& r = Trigger(0, 0, {}, 89, {0, 0, 0, 2});
  r.keep = 1;
  TriggerPass(0);
  EXPECT_EQ(r.fired, 0);
  TriggerPass(1);
  EXPECT_EQ(r.fired, 0) << "kept: drawn every frame";
  r.keep = 0;
  NextTick();
  TriggerPass(1);
  EXPECT_EQ(r.fired, 1);
}

}  // namespace
