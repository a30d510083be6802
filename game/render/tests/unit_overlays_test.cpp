#include "game/render/unit_overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/render/editor_mode.h"

#include "game/render/tests/unit_draw_fixture.h"
#include "w95_lib/blit/blit_table.h"

namespace {

using render_test::UnitDrawTest;

constexpr uint32_t kType = 9;

class OverlayTest : public UnitDrawTest {
 protected:
  void SetUp() override {
    UnitDrawTest::SetUp();
    UnitTypeRecord& t = gUnitTypes[kType];
    t.hpBarX = -10;
    t.hpBarY = -20;
    t.hpBarWidth = 31;
    t.selectRect[0] = -12;
    t.selectRect[1] = -14;
    t.selectRect[2] = 24;
    t.selectRect[3] = 28;
    unit_ = AddUnit(kType, 1, 0, 0);
    gPlayerSlots.userPlayer = 1;
  }
  UnitRecord& U() { return UnitAt(unit_); }
  // Row y of the bar from x0 to x0 + w - 1.
  std::vector<uint16_t> Row(int x0, int y, int w) {
    std::vector<uint16_t> row;
    for (int x = x0; x < x0 + w; ++x) row.push_back(Pixel(x, y));
    return row;
  }
  // A bar row: black ends, `fill` + 1 pixels of `colour` from x0 + 1 with
  // every fourth one left black, then the frame's stipple.
  std::vector<uint16_t> BarRow(int w, int fill, uint16_t colour) const {
    std::vector<uint16_t> row(w, 0);
    for (int i = 1; i <= w - 2; ++i)
      if ((i - 1) % 4 != 3) row[i] = i - 1 <= fill ? colour : gStatusColours.barFrame;
    return row;
  }
  uint32_t unit_ = 0;
};

TEST_P(OverlayTest, StatusColoursAndRampsFollowThePixelLayout) {
  if (is555_) {
    EXPECT_EQ(gStatusColours.barFrame, 0x0C63);
    EXPECT_EQ(gStatusColours.belowQuarter, 0x3C00);
    EXPECT_EQ(gStatusColours.belowHalf, 0x7C00);
    EXPECT_EQ(gStatusColours.belowThreeQuarters, 0x7FE0);
    EXPECT_EQ(gStatusColours.healthy, 0x01E0);
    EXPECT_EQ(gRampRed[15], 0x8000u);
    EXPECT_EQ(gRampGreen[0], 2u * 0x20);
  } else {
    EXPECT_EQ(gStatusColours.barFrame, 0x18E3);
    EXPECT_EQ(gStatusColours.belowQuarter, 0x7800);
    EXPECT_EQ(gStatusColours.belowHalf, 0xF800);
    EXPECT_EQ(gStatusColours.belowThreeQuarters, 0xFFE0);
    EXPECT_EQ(gStatusColours.healthy, 0x03E0);
    EXPECT_EQ(gRampRed[15], 0x10000u);  // past the channel: the blitter saturates
    EXPECT_EQ(gRampGreen[0], 3u * 0x20);
  }
  EXPECT_EQ(gStatusColours.mana, 0x3C1F);
  EXPECT_EQ(gRampBlue[0], 2u);
  EXPECT_EQ(gRampBlue[15], 32u);
  EXPECT_EQ(gRampBlue[16], 30u);
  EXPECT_EQ(gRampBlue[31], 0u);
  EXPECT_EQ(RampEntry(gRampBlue, -5), gRampBlue[0]);
  EXPECT_EQ(RampEntry(gRampBlue, 99), gRampBlue[31]);
}

TEST_P(OverlayTest, HealthBarFillsInsideItsFrame) {
  U().maxHp = U().hp = 100;
  DrawUnitHealthBar(unit_, 50, 50);
  const int x0 = 40, y0 = 30, w = 32;
  EXPECT_EQ(Row(x0, y0, w), std::vector<uint16_t>(w, 0));
  EXPECT_EQ(Row(x0, y0 + 4, w), std::vector<uint16_t>(w, 0));
  EXPECT_EQ(Row(x0, y0 + 2, w), BarRow(w, 29, gStatusColours.healthy));  // x0 + 1 .. x0 + 30
  EXPECT_EQ(Pixel(x0 - 1, y0 + 2), render_test::kBackground);
  EXPECT_EQ(Pixel(x0 + w, y0 + 2), render_test::kBackground);
  EXPECT_EQ(Pixel(x0, y0 + 5), render_test::kBackground);  // no mana bar without mana
}

TEST_P(OverlayTest, HealthColoursByQuarter) {
  struct Case {
    int32_t hp, max;
    uint16_t StatusColours::*colour;
    int fill;
  } cases[] = {
      {100, 100, &StatusColours::healthy, 29},      {75, 100, &StatusColours::healthy, 21},
      {74, 100, &StatusColours::belowThreeQuarters, 21}, {50, 100, &StatusColours::belowThreeQuarters, 14},
      {49, 100, &StatusColours::belowHalf, 14},     {24, 100, &StatusColours::belowQuarter, 6},
      {0, 100, &StatusColours::belowQuarter, 0},    {-5, 100, &StatusColours::belowQuarter, 0},
      {250, 100, &StatusColours::healthy, 29},
  };
  for (const Case& c : cases) {
    ClearScreen();
    U().hp = c.hp;
    U().maxHp = c.max;
    DrawUnitHealthBar(unit_, 50, 50);
    EXPECT_EQ(Row(40, 32, 32), BarRow(32, c.fill, gStatusColours.*c.colour)) << c.hp;
  }
  // No maximum: only the empty frame.
  ClearScreen();
  U().maxHp = 0;
  DrawUnitHealthBar(unit_, 50, 50);
  EXPECT_EQ(Row(40, 32, 32), BarRow(32, -1, 0));
}

TEST_P(OverlayTest, ManaBarForTheLocalPlayersUnitsOnly) {
  U().maxHp = U().hp = 100;
  U().maxMp = 40;
  U().mp = 30;
  gMapHeaderBlock.upgradeBonus[1][1][kType] = 20;  // the owner's maximum-mana bonus
  DrawUnitHealthBar(unit_, 50, 50);
  EXPECT_EQ(Row(40, 34, 32), std::vector<uint16_t>(32, 0));
  EXPECT_EQ(Row(40, 36, 32), BarRow(32, 29 * 30 / 60, gStatusColours.mana));
  // Another owner's unit: its bar, no mana.
  ClearScreen();
  U().owner = 2;
  DrawUnitHealthBar(unit_, 50, 50);
  EXPECT_EQ(Pixel(45, 36), render_test::kBackground);
  // A bonus that takes the maximum to 0 draws no mana bar.
  ClearScreen();
  U().owner = 1;
  gMapHeaderBlock.upgradeBonus[1][1][kType] = -40;
  DrawUnitHealthBar(unit_, 50, 50);
  EXPECT_EQ(Pixel(45, 36), render_test::kBackground);
  // During playback (local player 9) no unit is the local player's.
  gPlayerSlots.userPlayer = 9;
  U().owner = 9;
  gMapHeaderBlock.upgradeBonus[1][1][kType] = 0;
  DrawUnitHealthBar(unit_, 50, 50);
  EXPECT_EQ(Pixel(45, 36), render_test::kBackground);
}

TEST_P(OverlayTest, OwnerMarkerShiftsByRelation) {
  gInterfaceSprites.ownerMarkers = AddSprite(2, 1, {1, 20});
  gUnitTypes[kType].circleSize = 0;
  gUnitTypes[kType].circleX = 3;
  gUnitTypes[kType].circleY = 4;
  gPlayerSlots.allianceMask[1] = 1u << 2;
  struct Case {
    uint32_t owner;
    uint8_t shift;
  } cases[] = {{1, 0}, {2, 3}, {3, 1}, {8, 1}};
  for (const Case& c : cases) {
    ClearScreen();
    U().owner = c.owner;
    DrawUnitOwnerMarker(unit_, 20, 20);
    EXPECT_EQ(Pixel(23, 24), SpriteColour(1 + c.shift)) << c.owner;
    EXPECT_EQ(Pixel(24, 24), SpriteColour(20 + c.shift)) << c.owner;
  }
  // Playback's local player 9 has no allies and owns nothing.
  gPlayerSlots.userPlayer = 9;
  U().owner = 2;
  DrawUnitOwnerMarker(unit_, 20, 20);
  EXPECT_EQ(Pixel(23, 24), SpriteColour(2));
  // A marker number past the group draws nothing.
  ClearScreen();
  gUnitTypes[kType].circleSize = 64;
  DrawUnitOwnerMarker(unit_, 20, 20);
  EXPECT_EQ(Pixel(23, 24), render_test::kBackground);
}

TEST_P(OverlayTest, GroupDigitAndHoldMarkStackAtTheBoxCorner) {
  std::vector<int32_t> chars;
  for (int k = 0; k < 43; ++k) chars.push_back(AddSprite(1, 1, {static_cast<uint8_t>(50 + k)}));
  gInterfaceSprites.characters = chars[0];
  U().selection = 3;
  U().orderFlags = 1u << 31;
  DrawUnitStatusIcons(unit_, 60, 60);
  const int x = 60 - 12 + 24 - 8, y = 60 - 14 + 28 - 8;
  EXPECT_EQ(Pixel(x, y), SpriteColour(50 + 3));
  EXPECT_EQ(Pixel(x, y - 8), SpriteColour(50 + 24));  // "H"
  ClearScreen();
  U().selection = 12;
  U().orderFlags = 0;
  DrawUnitStatusIcons(unit_, 60, 60);
  EXPECT_EQ(Pixel(x, y), SpriteColour(50));  // groups 10-15 show 0
  EXPECT_EQ(Pixel(x, y - 8), render_test::kBackground);
}

TEST_P(OverlayTest, MagicOverlaysRunOutOfPhaseBySlotAndSizeClass) {
  constexpr int kMagic = 43;
  MagicRecord& m = gMagicTable[kMagic];
  m.hitFrames = 3;
  m.hitOrder[0] = 0;
  m.hitOrder[1] = 2;
  m.hitOrder[2] = 1;
  m.hitSpritesPerSize = 3;
  m.sizedHits = 1;
  m.frameCount = 9;
  m.hitBlit = 0;
  std::vector<int32_t> frames;
  for (int k = 0; k < 9; ++k) frames.push_back(AddSprite(1, 1, {static_cast<uint8_t>(100 + k)}));
  gMagicFirstSprite[kMagic] = frames[0];
  gUnitTypes[kType].size = 2;
  gMapHeaderBlock.tick = 7;
  // Step (slot + tick) mod 3, frames of size class 2.
  const uint32_t slot = UnitSlot(unit_);
  DrawUnitMagicOverlay(unit_, 10, 10);
  EXPECT_EQ(Pixel(10, 10), SpriteColour(100 + 6 + m.hitOrder[(slot + 7) % 3]));
  // No steps, or a frame outside the magic's sprites: nothing.
  ClearScreen();
  m.hitOrder[(slot + 7) % 3] = 3;
  DrawUnitMagicOverlay(unit_, 10, 10);
  EXPECT_EQ(Pixel(10, 10), render_test::kBackground);
  m.hitFrames = 0;
  DrawUnitMagicOverlay(unit_, 10, 10);
  EXPECT_EQ(Pixel(10, 10), render_test::kBackground);
}

TEST_P(OverlayTest, NameTagOnlyForNamedUnits) {
  // Without a font nothing can show; the tag must still read only inside the
  // 20-byte entry (a full entry has no terminator).
  std::memset(gMapHeaderBlock.unitNames[5], 'A', UNIT_NAME_SIZE);
  U().nameIndex = 5;
  DrawUnitNameTag(unit_, 50, 50);
  U().nameIndex = 300;
  DrawUnitNameTag(unit_, 50, 50);
  EXPECT_TRUE(Blank());
}

// In the map editor a name goes to the map view's labels, centred over the
// selection box, half the name font's height above it.
TEST_P(OverlayTest, EditorModeHandsNamesToTheLabelList) {
  struct Label {
    std::string text;
    int32_t x, y;
  };
  static std::vector<Label> labels;
  labels.clear();
  gRenderEditorMode = true;
  gRenderEditorCalls.addMapLabel = [](const char* text, int32_t x, int32_t y) { labels.push_back({text, x, y}); };
  std::memset(gMapHeaderBlock.unitNames[5], 0, UNIT_NAME_SIZE);
  std::memcpy(gMapHeaderBlock.unitNames[5], "Hero", 4);
  std::memset(gMapHeaderBlock.unitNames[6], 'B', UNIT_NAME_SIZE);  // a full entry
  for (int index : {5, 0, 6}) {
    U().nameIndex = index;
    DrawUnitNameTag(unit_, 50, 60);
  }
  const UnitBox box = TypeBox(gUnitTypes[U().type]);
  const int32_t half = gTextState.narrowFont.height / 2;
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "Hero");
  EXPECT_EQ(labels[0].x, 50 + box.x + box.width / 2);
  EXPECT_EQ(labels[0].y, 60 + box.y - half);
  EXPECT_EQ(labels[1].text, std::string(UNIT_NAME_SIZE, 'B'));
  EXPECT_TRUE(Blank());
  RenderEditorModeReset();
}

INSTANTIATE_TEST_SUITE_P(Layouts, OverlayTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rgb555" : "Rgb565"; });

}  // namespace
