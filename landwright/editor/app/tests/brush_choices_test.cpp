/*
 * Checks how the brush's two choice lists and its piece follow the work type, and how choices
 * create, rename, delete and show teams and locations. The fixture supplies an empty 64x64 world,
 * numbered texts and callbacks that record messages and name proposals. Tests drive BrushChoices
 * through its change methods, then compare the returned step result, the brush state and the
 * global trigger block. The last test builds the item pages from a temporary item table.
 */
#include "landwright/editor/app/brush_choices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "landwright/editor/app/map_selection.h"
#include "landwright/editor/app/piece_tables.h"
#include "world/items/item_table.h"
#include "scripting/triggers/trigger_block.h"
#include "w95_lib/text/text_list.h"
#include "world/effects/magic_kinds.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_pool.h"

namespace {

// Resets the world and globals before each test. state_ and texts_ are declared ahead of choices_
// because its constructor takes them, and members are built in declaration order.
class BrushChoicesTest : public ::testing::Test {
 protected:
  BrushChoicesTest() : choices_(state_, texts_) {
    EmptyWorld(64, 64);
    TriggerBlockReset();
    // The remembered choices and pieces are globals that outlive a test, so without clearing them
    // the result would depend on test order.
    std::memset(gRememberedFirstChoice, 0, sizeof gRememberedFirstChoice);
    std::memset(gRememberedSecondChoice, 0, sizeof gRememberedSecondChoice);
    std::memset(gRememberedPiece, 0, sizeof gRememberedPiece);
    std::string table;
    // Each text names its own number, as in 47 = "t47", so an expected "t63" tells which text item
    // was used.
    for (int item = 47; item <= 67; ++item) table += std::to_string(item) + " = \"t" + std::to_string(item) + "\"\n";
    EXPECT_TRUE(texts_.LoadText(table.c_str()));
    choices_.message = [this](const std::string& text) { messages_.push_back(text); };
    // Stands in for the name dialog: records the proposed name, accepts it as it is when answer_
    // is empty, and otherwise returns answer_.
    choices_.askName = [this](std::string& name) {
      proposals_.push_back(name);
      if (!answer_.empty()) name = answer_;
      return true;
    };
  }
  // Adds a live unit that already carries the editor's selection bit and returns its offset in the
  // unit pool.
  static uint32_t PlaceSelected(int32_t x, int32_t y) {
    const uint32_t u = UnitAlloc();
    UnitAt(u).type = 3;
    UnitAt(u).x = x;
    UnitAt(u).y = y;
    UnitAt(u).selection |= UNIT_EDITOR_SELECTED;
    return u;
  }

  BrushState state_;
  TextList texts_;
  BrushChoices choices_;
  std::vector<std::string> messages_, proposals_;
  std::string answer_;
};

TEST_F(BrushChoicesTest, EachWorkTypeRestoresItsChoicesAndPiece) {
  choices_.WorkTypeChanged(4);  // Player 3
  EXPECT_EQ(choices_.First().lines, (std::vector<std::string>{"t63", "t64", "t65", "t66"}));
  EXPECT_EQ(choices_.Second().lines, (std::vector<std::string>{"t52", "t53", "t54"}));
  choices_.FirstChoiceChanged(2);
  choices_.SecondChoiceChanged(1);
  choices_.SetPiece(5);

  const BrushStepResult terrain = choices_.WorkTypeChanged(kWorkTerrain);
  EXPECT_EQ(choices_.First().lines, (std::vector<std::string>{"t49", "t50", "t51"}));
  EXPECT_FALSE(choices_.Second().enabled);
  // Terrain has no remembered piece yet, so it starts at 0 and not at the 5 set for the player.
  EXPECT_EQ(terrain.piece, 0);
  choices_.SetPiece(3);

  const BrushStepResult back = choices_.WorkTypeChanged(4);
  EXPECT_EQ(state_.firstChoice, 2);
  EXPECT_EQ(state_.secondChoice, 1);
  EXPECT_EQ(back.piece, 5);
  EXPECT_EQ(choices_.First().selected, 2);
  EXPECT_EQ(choices_.Second().selected, 1);
  // Another tribe keeps its own category and piece; the terrain keeps its piece.
  EXPECT_EQ(choices_.FirstChoiceChanged(0).piece, 0);
  EXPECT_EQ(state_.secondChoice, 0);
  EXPECT_EQ(choices_.WorkTypeChanged(kWorkTerrain).piece, 3);
  // Select objects leaves choices and piece as they were.
  const BrushStepResult select = choices_.WorkTypeChanged(kWorkSelect);
  // -1 reports no new piece, and the state keeps the 3 restored for terrain just before.
  EXPECT_EQ(select.piece, -1);
  EXPECT_FALSE(choices_.First().enabled);
  EXPECT_EQ(state_.piece, 3);
}

// 65 units are one more than a team holds, so the last in list order must be left out.
TEST_F(BrushChoicesTest, NewTeamTakesTheFirst64SelectedUnitsInListOrder) {
  for (int i = 0; i < 65; ++i) PlaceSelected(10 * i, 20);
  std::vector<int32_t> expected;
  // The expected members are taken from the live list itself, since its order need not be the
  // order of allocation. Members are record numbers, hence the division of the offset by the
  // record size.
  ForEachLiveUnit([&](uint32_t u) {
    if (expected.size() < 64) expected.push_back(static_cast<int32_t>(u / UNIT_RECORD_SIZE));
  });
  choices_.WorkTypeChanged(kWorkTeam);
  EXPECT_FALSE(choices_.Second().enabled);
  // 40 letters are longer than a team name can be; 31 of them are stored and listed.
  answer_ = std::string(40, 'n');
  const BrushStepResult made = choices_.FirstChoiceChanged(1);
  EXPECT_TRUE(made.modified);
  EXPECT_EQ(proposals_, (std::vector<std::string>{"Team 1"}));
  const TriggerTeam& team = gTriggerBlock.teams[0];
  EXPECT_EQ(team.inUse, 1);
  EXPECT_EQ(team.memberCount, 64);
  EXPECT_EQ(std::vector<int32_t>(team.members, team.members + 64), expected);
  EXPECT_EQ(std::string(team.name), std::string(31, 'n'));
  EXPECT_EQ(choices_.Second().lines, (std::vector<std::string>{std::string(31, 'n')}));
  EXPECT_TRUE(choices_.Second().enabled);
  EXPECT_EQ(gTriggerBlock.teamCount, 1u);
}

// Uses the first list's actions in turn: 1 makes a team, 2 deletes the chosen one and 3 renames
// it.
TEST_F(BrushChoicesTest, TeamEditsByTheSelectedLine) {
  const uint32_t a = PlaceSelected(100, 40), b = PlaceSelected(300, 80);
  choices_.WorkTypeChanged(kWorkTeam);
  // Delete and rename without a selected team do nothing.
  EXPECT_FALSE(choices_.FirstChoiceChanged(2).modified);
  EXPECT_FALSE(choices_.FirstChoiceChanged(3).modified);
  EXPECT_TRUE(proposals_.empty());
  choices_.FirstChoiceChanged(1);
  // Clears the selection so that the bits checked below can come only from choosing the team.
  ForEachLiveUnit([](uint32_t u) { UnitAt(u).selection = 0; });

  // Choosing the team selects exactly its units and centres on their mean.
  const BrushStepResult shown = choices_.SecondChoiceChanged(0);
  EXPECT_TRUE(shown.centre);
  // The mean of the two units: (100 + 300) / 2 = 200 and (40 + 80) / 2 = 60.
  EXPECT_EQ(shown.centreX, 200);
  EXPECT_EQ(shown.centreY, 60);
  EXPECT_NE(UnitAt(a).selection & UNIT_EDITOR_SELECTED, 0u);
  EXPECT_NE(UnitAt(b).selection & UNIT_EDITOR_SELECTED, 0u);

  answer_ = "Raiders";
  EXPECT_TRUE(choices_.FirstChoiceChanged(3).modified);
  EXPECT_STREQ(gTriggerBlock.teams[0].name, "Raiders");
  EXPECT_EQ(choices_.Second().lines, (std::vector<std::string>{"Raiders"}));
  EXPECT_TRUE(choices_.FirstChoiceChanged(2).modified);
  EXPECT_EQ(gTriggerBlock.teams[0].inUse, 0);
  EXPECT_EQ(gTriggerBlock.teamCount, 0u);
  EXPECT_TRUE(choices_.Second().lines.empty());
}

TEST_F(BrushChoicesTest, TheSixtyFifthTeamIsRefusedWithTheLimitText) {
  // Marks all slots as used directly, which is enough to reach the limit without making 64 teams.
  for (TriggerTeam& team : gTriggerBlock.teams) team.inUse = 1;
  gTriggerBlock.teamCount = 64;
  choices_.WorkTypeChanged(kWorkTeam);
  EXPECT_FALSE(choices_.FirstChoiceChanged(1).modified);
  EXPECT_EQ(messages_, (std::vector<std::string>{"t48"}));
  // The refusal comes before the name is asked for.
  EXPECT_TRUE(proposals_.empty());
  EXPECT_EQ(choices_.Second().lines.size(), 64u);
}

TEST_F(BrushChoicesTest, LocationsFillTheFirstComboAndCentreTheView) {
  choices_.WorkTypeChanged(kWorkLocation);
  EXPECT_FALSE(choices_.First().enabled);
  EXPECT_FALSE(choices_.Second().enabled);

  // Both locations get the same name; the list tells them apart by an added number.
  CreateLocation(64, 32, "Loc");
  const int32_t slot = CreateLocation(320, 160, "Loc");
  SetLocationCorner2(slot, 201, 99);  // stored reversed: centred on the normalised middle
  const BrushStepResult listed = choices_.WorkTypeChanged(kWorkLocation);
  EXPECT_TRUE(listed.locationTool);
  EXPECT_TRUE(choices_.First().enabled);
  EXPECT_EQ(choices_.First().lines, (std::vector<std::string>{"Loc 1", "Loc 2"}));
  const BrushStepResult chosen = choices_.FirstChoiceChanged(1);
  EXPECT_EQ(chosen.location, slot);
  EXPECT_TRUE(chosen.centre);
  // The corners are (320, 160) and (201, 99), so the middle is 521 / 2 = 260 and 259 / 2 = 129,
  // both rounded down.
  EXPECT_EQ(chosen.centreX, 260);
  EXPECT_EQ(chosen.centreY, 129);
  EXPECT_EQ(gRememberedFirstChoice[kWorkLocation], 1);
}

TEST_F(BrushChoicesTest, TwentySevenVisibleItemsMakeTwoPages) {
  const int32_t savedCount = gItemCount;
  gItemCount = 30;  // items 1-29, item 5 and item 9 hidden: 27 visible
  for (int32_t i = 1; i < gItemCount; ++i) gItemTable[i].flags = (i == 5 || i == 9) ? 1u : 0u;
  BuildPieceTables();
  EXPECT_EQ(ItemPageCount(), 2);
  // Both pages open with id 0, so the first has room for 26 of the 27 visible items. Items 1-4
  // fill places 1-4, item 6 follows at 5 because 5 is hidden, and item 28 ends the page at 26.
  // Item 29 is left for the second page.
  EXPECT_EQ(gItemPages[0][0].id, 0);
  EXPECT_EQ(gItemPages[0][5].id, 6);
  EXPECT_EQ(gItemPages[0][26].id, 28);
  EXPECT_EQ(gItemPages[0][27].id, PIECE_END);
  EXPECT_EQ(gItemPages[1][0].id, 0);
  EXPECT_EQ(gItemPages[1][1].id, 29);
  EXPECT_EQ(gItemPages[1][2].id, PIECE_END);
  choices_.WorkTypeChanged(kWorkItem);
  EXPECT_EQ(choices_.First().lines, (std::vector<std::string>{" - 1", " - 2"}));
  choices_.FirstChoiceChanged(1);
  // Place 1 of the second page, which shows that the first choice picks the page.
  EXPECT_EQ(GetCurrentPieceId(kWorkItem, state_.firstChoice, 0, 1), 29);
  // Must run before the count is put back, as the loop needs the raised count to reach every entry
  // the test changed.
  for (int32_t i = 1; i < gItemCount; ++i) gItemTable[i].flags = 0;
  gItemCount = savedCount;
}

}  // namespace
