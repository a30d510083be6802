// The tooltip: its delay, its placement and what each kind shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ui/panel/panel_ids.h"
#include "game/ui/panel/panel_text.h"
#include "game/ui/panel/tests/panel_fixture.h"
#include "platform/clock/manual_clock.h"
#include "w95_lib/services/timer.h"
#include "world/buildings/avatar_units.h"
#include "world/map/resource_cells.h"
#include "world/services/map_view.h"

namespace panel_test {
namespace {

// Runs the tooltip against the faked panel tables and a hand-driven clock. A test sets the hover
// state with Hover, sets the tooltip's kind and anchor with TooltipSet or TooltipShowNow, then
// either draws through Shown and measures the frame with Box, or calls TooltipContentOf, which
// skips the delay and the drawing. The hover values live in gFake and are read when the content is
// built, so Hover must come before the call that is checked.
class TooltipTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    previous_ = plat::SetActiveClock(&clock_);
  }
  void TearDown() override {
    // The previous clock goes back first, because clock_ is a member of this fixture and the
    // active clock must not point at it once the test object is gone.
    plat::SetActiveClock(previous_);
    PanelTest::TearDown();
  }
  bool Shown() {
    // A fresh background makes the answer depend on this draw alone: a single changed pixel means
    // a tooltip appeared.
    display_.Fill(render_test::kBackground);
    TooltipDraw();
    for (uint16_t p : display_.Screen())
      if (p != render_test::kBackground) return true;
    return false;
  }
  // The box's outline: its left, top and right columns.
  void Box(int& left, int& top, int& right) {
    left = top = right = -1;
    // Scanning row by row, the first outline pixel is the top left corner, and the run to its
    // right is the top edge. All three values stay -1 when no outline is found.
    for (int y = 0; y < kHeight && top < 0; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (display_.At(x, y) == gLayout.tooltipOutline) {
          top = y, left = x;
          while (x + 1 < kWidth && display_.At(x + 1, y) == gLayout.tooltipOutline) ++x;
          right = x;
          break;
        }
  }
  void Hover(uint32_t id, uint32_t argument = 0, uint32_t flags = 0) {
    gFake.hoverId = id, gFake.hoverObject = argument, gFake.hoverFlags = flags;
  }

  plat::ManualClock clock_{5000};
  plat::Clock* previous_ = nullptr;
};

// The delay counts from the last change of kind, not from the last call. 600 + 399 = 999 ms after
// the first TooltipSet nothing shows, and one more millisecond brings the tooltip up, although the
// anchor and button changed on the way.
TEST_F(TooltipTest, DelayKeptAcrossOneKindAndShownAtOnce) {
  Hover(404, 1);
  TooltipSet(3, 50, 100);
  EXPECT_FALSE(Shown());
  clock_.Advance(600);
  Hover(405, 2);
  TooltipSet(3, 80, 100);  // the next button of the same kind keeps the time
  clock_.Advance(399);
  EXPECT_FALSE(Shown());
  clock_.Advance(1);
  EXPECT_TRUE(Shown());
  TooltipSet(17, 80, 100);  // another kind starts again
  EXPECT_FALSE(Shown());
  Hover(CMD_HOLD);
  TooltipShowNow(13, 80, 100);
  EXPECT_TRUE(Shown());
  // Kind 0 has no content, so showing it at once is a way to hide the tooltip.
  TooltipShowNow(0, 80, 100);
  EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, PlacedAboveTheAnchorAndInsideTheScreen) {
  Hover(CMD_HOLD);
  int left, top, right;
  TooltipShowNow(13, 40, 100);
  ASSERT_TRUE(Shown());
  Box(left, top, right);
  int32_t w, h;
  PanelMeasure(PanelFonts{4, 4}, "M159", w, h);
  EXPECT_EQ(left, 40);
  EXPECT_EQ(top, 100 - h - 5);
  EXPECT_EQ(right, 40 + w + 10);
  // Anchored at x = 315 the box would leave the screen, so it moves to 320 - w - 12, which puts
  // its right column at 318. The top would be negative and stops at 0.
  TooltipShowNow(13, kWidth - 5, 3);
  ASSERT_TRUE(Shown());
  Box(left, top, right);
  EXPECT_EQ(right, kWidth - 2);
  EXPECT_EQ(top, 0);
}

TEST_F(TooltipTest, WhatEachKindShows) {
  std::snprintf(gMagicTable[4].name, sizeof gMagicTable[4].name, "Calm");
  Hover(PANEL_MAGIC + 4);
  TooltipContent c = TooltipContentOf(14);
  EXPECT_EQ(c.kind, TooltipContent::Single);  // no mana, no hit-point cost: the name only
  EXPECT_EQ(c.title, "Calm");
  gMagicTable[4].upgradeNo = -1;
  gMagicTable[4].needLevel = 4;
  Hover(PANEL_MAGIC + 4, 0, PANEL_DISABLED);
  c = TooltipContentOf(14);
  EXPECT_EQ(c.kind, TooltipContent::Two);
  EXPECT_EQ(c.requirement, "M1135");

  // The hook below is a lambda without captures, so it can reach the avatar only because it is
  // static; the assignment after it clears what an earlier run left.
  static AvatarUnit avatar;
  avatar = AvatarUnit{};
  avatar.type = 5;
  avatar.level = 2;
  gUnitTypes[5].berryCost = 70;
  gUnitTypes[5].foodUsed = 3;
  gAvatarHooks.entry = [](int32_t p, int32_t s, AvatarUnit& out) {
    out = avatar;
    return p == 1 && s == 2;
  };
  // The argument packs the player in the high half and the slot plus one in the low half: this is
  // player 1, slot 2.
  Hover(5, (1u << 16) + 3);
  c = TooltipContentOf(2);
  gAvatarHooks = {};
  EXPECT_EQ(c.kind, TooltipContent::Rich);
  EXPECT_EQ(c.title, "Hero Three");
  EXPECT_EQ(c.values[1], 90);
  EXPECT_EQ(c.values[2], 0);
  EXPECT_EQ(c.values[4], 3);

  Hover(406, 2);
  EXPECT_EQ(TooltipContentOf(3).title, "M71");
  Hover(411, 7);
  EXPECT_EQ(TooltipContentOf(3).title, "M200");
  Hover(189, 0, PANEL_UNAFFORDABLE);
  EXPECT_EQ(TooltipContentOf(13).requirement, "M188");
  EXPECT_EQ(TooltipContentOf(13).title, "M145");
  Hover(CMD_BLANK);
  EXPECT_EQ(TooltipContentOf(13).kind, TooltipContent::None);
  std::snprintf(gUnitTypes[9].name, sizeof gUnitTypes[9].name, "Raft");
  Hover(PANEL_PASSENGER + 9, 464);
  EXPECT_EQ(TooltipContentOf(13).title, "M162 Raft");
  for (uint32_t kind : {0u, 1u, 5u, 6u, 7u, 8u, 10u, 21u, 24u}) EXPECT_EQ(TooltipContentOf(kind).kind, TooltipContent::None);
}

TEST_F(TooltipTest, RequirementListsNameOnlyWhatIsMissing) {
  for (int t : {100, 101, 102}) std::snprintf(gUnitTypes[t].name, sizeof gUnitTypes[t].name, "B%d", t);
  gUnitTypes[104].requiredCount = 3;
  gUnitTypes[104].requiredTypes[0] = 100, gUnitTypes[104].requiredTypes[1] = 101, gUnitTypes[104].requiredTypes[2] = 102;
  // One unit of type 101 raises player 0's count for it, which takes it off the missing list and
  // leaves 100 and 102.
  Unit(101);
  Hover(104, 0, PANEL_DISABLED);
  TooltipContent c = TooltipContentOf(13);
  EXPECT_EQ(c.title, std::string(gUnitTypes[104].name) + "M84");
  EXPECT_EQ(c.requirement, "B100M86B102");  // type 104 joins its list with line 86
  Unit(100);
  Unit(102);
  c = TooltipContentOf(13);
  EXPECT_EQ(c.kind, TooltipContent::Single);  // nothing missing: the title alone
}

TEST_F(TooltipTest, LongTextsAreCutOnACharacterBoundary) {
  std::string name(62, 'a');
  std::memcpy(gUnitTypes[5].name, name.c_str(), 63);
  // Sixteen names of 62 bytes overrun the text buffer. Joining stops after the third, at 62 + 2 +
  // 62 + 2 + 62 = 190 bytes, and drawing cuts that to 127.
  for (int i = 0; i < 16; ++i) gUnitTypes[6].requiredTypes[i] = 5;
  gUnitTypes[6].requiredCount = 16;
  Hover(6, 0, PANEL_DISABLED);
  TooltipShowNow(2, 10, 100);
  EXPECT_TRUE(Shown());
  std::string text = "ab\xB0\xA1\xB0\xA1";
  // Byte 5 falls inside the second two-byte character, so the whole character goes and 4 bytes
  // remain.
  PanelCutText(text, 5);
  EXPECT_EQ(text, "ab\xB0\xA1");
  text = "abc\xB0\xA1";
  PanelCutText(text, 4);
  EXPECT_EQ(text, "abc");
}

// The anchor is a screen point: the view the game shows now is added, not
// the one a saved game last recorded in the header.
TEST_F(TooltipTest, ResourceAmountFromTheCellOrItsLeftNeighbour) {
  gMapSeenObjects[MapCellIndex(3, 2)] = (1u << 8) | (1234u << OBJECT_AMOUNT_SHIFT);
  gMapSeenObjects[MapCellIndex(4, 2)] = (1u << 8) | OBJECT_RIGHT_CELL;
  gMapHeaderBlock.viewX = 512;  // stale
  gMapHeaderBlock.viewY = 512;
  gViewX = 64;
  // x = 69 plus the view's 64 is map pixel 133, in column 4. That cell is marked as a right half,
  // so the amount comes from column 3.
  TooltipShowNow(12, 4 * 32 - 64 + 5, 2 * 32 + 3);
  EXPECT_EQ(TooltipContentOf(12).title, "M761234");
  gTooltip.x = -100;  // off the map
  EXPECT_EQ(TooltipContentOf(12).kind, TooltipContent::None);
  gTooltip.x = 0, gTooltip.y = 256 * 32;
  EXPECT_EQ(TooltipContentOf(12).kind, TooltipContent::None);
  // A right half in column 0 has no left neighbour to read, so there is no tooltip.
  gMapSeenObjects[MapCellIndex(0, 0)] = OBJECT_RIGHT_CELL;
  gViewX = 0;
  gViewY = 0;
  gTooltip.x = 1, gTooltip.y = 1;
  EXPECT_EQ(TooltipContentOf(12).kind, TooltipContent::None);
  gMapHeaderBlock.viewX = gMapHeaderBlock.viewY = 0;
}

TEST_F(TooltipTest, ItemsOnTheMapAndEquipment) {
  std::snprintf(gItemTable[2].name, sizeof gItemTable[2].name, "Berries");
  std::snprintf(gItemTable[7].name, sizeof gItemTable[7].name, "Sword");
  std::snprintf(gItemTable[3].name, sizeof gItemTable[3].name, "Pile");
  gMapObjectPool[1].item = 2;
  gMapObjectPool[1].amount = 40;
  // The hover argument is a byte offset into the object pool, so one object size means entry 1.
  Hover(0, MAP_OBJECT_SIZE);
  EXPECT_EQ(TooltipContentOf(9).title, "Berries=40");
  gMapObjectPool[1].item = 7;
  EXPECT_EQ(TooltipContentOf(9).title, "Sword");
  const uint32_t u = Unit(3);
  UnitAt(u).progress = 700;
  UnitAt(u).bag[1] = 7;
  Hover(PANEL_CARRIED, u);
  EXPECT_EQ(TooltipContentOf(20).title, "Pile");  // 700 carried: item 3
  Hover(433, u);
  EXPECT_EQ(TooltipContentOf(20).title, "Sword");
  // Button 433 read bag[1]; the place behind 434 is empty, which gives no box rather than an empty
  // name.
  Hover(434, u);
  EXPECT_EQ(TooltipContentOf(20).kind, TooltipContent::None);
}

}  // namespace
}  // namespace panel_test
