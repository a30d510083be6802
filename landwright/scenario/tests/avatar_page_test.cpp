/*
 * Drives the avatar page without showing it, against a block of avatar records that stands in for
 * the map's own. The fixture hands that block to the page through the avatarBlock maker; tests
 * write raw fields into it, work the page's controls by object name, then read the fields back.
 * One test follows edits until they are applied, the other follows the apply-level and reset
 * buttons.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <array>
#include <cstring>

#include "landwright/editor/app/editor_calls.h"
#include "landwright/scenario/scenario_pages.h"
#include "landwright/scenario/tests/scenario_fixture.h"
#include "landwright/scenario/unit_pro_avatar.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"

namespace {

std::array<uint8_t, kAvatarBlockBytes> gMapAvatars;

// Finds a 32-bit field by player record, then column, then byte offset. The copy avoids reading an
// int32_t through a byte pointer.
int32_t Field(int player, int column, size_t at) {
  int32_t v;
  std::memcpy(&v, gMapAvatars.data() + player * kAvatarRecordBytes + column * kAvatarItemBytes + at, 4);
  return v;
}

void SetField(int player, int column, size_t at, int32_t v) {
  std::memcpy(gMapAvatars.data() + player * kAvatarRecordBytes + column * kAvatarItemBytes + at, &v, 4);
}

class AvatarPageTest : public scenario_test::ScenarioFixture {
 protected:
  AvatarPageTest() {
    // The block is global and would carry values from one test to the next. The maker is set after
    // the base constructor has emptied all makers.
    gMapAvatars.fill(0);
    gScenarioPageMakers.avatarBlock = [] { return gMapAvatars.data(); };
  }
  // The editor with an avatar map (the start makes a new map).
  void StartAvatarMap() {
    Start();
    gMapHeaderBlock.avatarGame = 1;
  }
  // The header block is global too, so the avatar flag must not reach the next test.
  ~AvatarPageTest() override { gMapHeaderBlock = MapHeaderBlock{}; }
};

TEST_F(AvatarPageTest, LevelsShowFromOneAndPlayersKeepTheirEdits) {
  StartAvatarMap();
  SetField(0, 0, 40, 0);   // level 0
  // The page shows stored levels plus one, so 9 must appear as 10.
  SetField(1, 2, 40, 9);   // level 9
  std::strcpy(reinterpret_cast<char*>(gMapAvatars.data() + kAvatarRecordBytes + 2 * kAvatarItemBytes), "Hero");
  UnitProAvatar page;
  page.OnInitDialog();
  EXPECT_EQ(page.Level(0)->value(), 1);
  page.Level(0)->setValue(5);
  page.findChild<QPushButton*>(QStringLiteral("1094"))->click();
  EXPECT_EQ(page.Level(2)->value(), 10);
  EXPECT_EQ(page.Name(2)->text(), QStringLiteral("Hero"));
  // Back to the first player, whose edit must have outlived the switch.
  page.findChild<QPushButton*>(QStringLiteral("1093"))->click();
  EXPECT_EQ(page.Level(0)->value(), 5);
  // Nothing reaches the map before the sheet applies.
  EXPECT_EQ(Field(0, 0, 40), 0);
  gMapHeaderBlock.avatarGame = 0;
  page.findChild<QCheckBox*>(QStringLiteral("1138"))->click();  // mode off
  EXPECT_FALSE(page.Name(0)->isEnabled());
  EXPECT_FALSE(page.findChild<QPushButton*>(QStringLiteral("1133"))->isEnabled());
  EXPECT_EQ(page.Level(0)->value(), 5);  // the values still load
  EXPECT_TRUE(page.OnApply());
  // The shown level 5 is stored as 4.
  EXPECT_EQ(Field(0, 0, 40), 4);
  EXPECT_EQ(gMapHeaderBlock.avatarGame, 0u);
}

TEST_F(AvatarPageTest, ApplyLevelLeavesTheMapsGeneratorAndResetClearsAtOnce) {
  StartAvatarMap();
  UnitTypeRecord& t = gUnitTypes[3];
  // gUnitTypes is shared, so the record is copied here and put back once its values have been
  // used.
  const UnitTypeRecord kept = t;
  t.hp = 120, t.mp = 30, t.op = 14, t.dp = 6;
  // Column 1 gets unit type 3, whose values are set above; column 2 gets -1, no avatar.
  SetField(0, 1, 20, 3);
  SetField(0, 2, 20, -1);
  gMapHeaderBlock.gameRandom.seed = 0x1234;
  UnitProAvatar page;
  page.OnInitDialog();
  page.Level(1)->setValue(1);
  page.Hp(1)->setValue(1);
  page.findChild<QPushButton*>(QStringLiteral("1134"))->click();
  // Applying level 1 replaces the typed 1 with the type's own 120 hit points.
  EXPECT_EQ(page.Hp(1)->value(), 120);
  page.Level(1)->setValue(40);
  page.findChild<QPushButton*>(QStringLiteral("1134"))->click();
  EXPECT_EQ(gMapHeaderBlock.gameRandom.seed, 0x1234u);
  // No avatar: nothing happens.
  page.Hp(2)->setValue(7);
  page.findChild<QPushButton*>(QStringLiteral("1135"))->click();
  EXPECT_EQ(page.Hp(2)->value(), 7);
  t = kept;

  // Reset clears the map's block at once (its owner clears it).
  gLandwrightCalls.avatarBlockClear = [] { gMapAvatars.fill(0xFF); };
  const uint32_t clears = gLandwrightCalls.avatarBlockClear.count;
  page.findChild<QPushButton*>(QStringLiteral("1163"))->click();
  EXPECT_EQ(gLandwrightCalls.avatarBlockClear.count, clears + 1);
  EXPECT_EQ(page.UnitType(0, 1), -1);
}

}  // namespace
