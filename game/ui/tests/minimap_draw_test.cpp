#include "game/ui/layout/minimap_draw.h"

#include <cstring>
#include <string>
#include <vector>

#include "game/ui/interface_sprites.h"
#include "game/ui/tests/layout_fixture.h"
#include "game/ui/tests/raw_picture.h"
#include "testsupport/golden.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/font_format.h"
#include "w95_lib/fonts/text_screen.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "world/fog/unit_visibility.h"
#include "world/terrain_edit/minimap.h"
#include "world/testing/fog_option.h"
#include "world/units/unit_bits.h"
#include "world/update/player_counts.h"

namespace {

constexpr int32_t kScreenW = 800, kScreenH = 600;
constexpr uint32_t kHut = 100, kHall = 101, kWalker = 1;

uint16_t Pixel(bool is555, uint32_t r, uint32_t g, uint32_t b) {
  return is555 ? static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
               : static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

class MinimapDrawTest : public LayoutFixture {
 protected:
  ~MinimapDrawTest() override { gWorldGameHooks.fogOption = nullptr; }

  // Team colours in palette 0 (entry 16 x owner for units, + 3 for
  // buildings) and the panel's colours in palette 1.
  void Palettes(bool is555) {
    PaletteAlloc();
    PaletteAlloc();
    for (uint32_t o = 0; o < 16; ++o) {
      gPaletteStore.colourTables[0][16 * o] = Pixel(is555, 40 + 25 * (o % 8), 200 - 20 * (o % 8), 60 + 24 * (o % 8));
      gPaletteStore.colourTables[0][16 * o + 3] = Pixel(is555, 90 + 20 * (o % 8), 40, 200 - 20 * (o % 8));
    }
    for (uint32_t i = 0; i < 256; ++i) gPaletteStore.colourTables[1][i] = Pixel(is555, 60 + i % 7 * 20, 50 + i % 5 * 25, 90);
  }

  // The panel picture: a pattern over the whole panel, clear over the
  // minimap's square.
  void Panel() {
    const std::string raw = RawPicture(kScreenW, kScreenH - gPanelTop, [](int32_t x, int32_t y) {
      const bool hole = x >= 329 && x < 444 && y + gPanelTop >= 470 && y + gPanelTop < 585;
      return static_cast<uint8_t>(hole || (x < 12 && y < 12) ? 0 : 1 + (x / 8 + y / 8) % 6);
    });
    gSideInterface.panel = SpriteLoadRawFromMemory({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()});
    ASSERT_GE(gSideInterface.panel, 0);
    SpriteSetColourTable(gSideInterface.panel, 1);
  }

  static uint32_t AddUnit(uint32_t type, uint32_t owner, int32_t cx, int32_t cy) {
    const uint32_t unit = UnitAlloc();
    UnitRecord& u = UnitAt(unit);
    u.type = type;
    u.owner = owner;
    u.x = cx * 32 + 16;
    u.y = cy * 32 + 16;
    u.cellX = cx * 32;
    u.cellY = cy * 32;
    u.life = LIFE_IN_PLAY;
    return unit;
  }

  // A 128 x 96 map at 800 x 600: 115 pixels for 128 columns, one row a cell.
  void Scene(bool is555, uint32_t fogOption) {
    Screen(kScreenW, kScreenH, is555);
    Layout(128, 96);
    SetFogOption(fogOption);
    Palettes(is555);
    Panel();
    gUnitTypes[kHut].unitKind = UNIT_KIND_BUILDING;
    gUnitTypes[kHut].gridWidth = 3;
    gUnitTypes[kHut].gridHeight = 2;
    gUnitTypes[kHall].unitKind = UNIT_KIND_BUILDING;
    gUnitTypes[kHall].gridWidth = 4;
    gUnitTypes[kHall].gridHeight = 4;
    InterfaceMinimapBuild();
    // A terrain picture of our own in place of the tile set's colours.
    for (int32_t y = 0; y < gMinimap.height; ++y)
      for (int32_t x = 0; x < gMinimap.width; ++x)
        gMinimapImage[y * MINIMAP_SIDE + x] = Pixel(is555, 80 + x, 120 + y, 160 - x);
    // Columns 0-47 in sight, 48-95 explored, the rest never seen; rows
    // 80-95 never seen anywhere.
    for (int32_t cy = 0; cy < 96; ++cy)
      for (int32_t cx = 0; cx < 128; ++cx) {
        uint32_t& f = gFogGrid1[MapCellIndex(cx, cy)];
        if (cy >= 80) continue;
        if (cx < 48) f = FOG_VISIBLE | FOG_EXPLORED;
        else if (cx < 96) f = FOG_EXPLORED;
      }
    // Remembered buildings: own, another owner's, one past the map's right
    // edge (cut), one of a type past the table (not drawn), one unexplored.
    gFogGrid2[MapCellIndex(10, 10)] = kHut;
    gFogGrid2[MapCellIndex(60, 20)] = kHall | 3u << 8;
    gFogGrid2[MapCellIndex(93, 40)] = kHall | 5u << 8;
    gFogGrid2[MapCellIndex(30, 60)] = 200 | 2u << 8;
    gFogGrid2[MapCellIndex(110, 10)] = kHut | 2u << 8;
    // Resource cells: two beside each other, one explored, one never seen.
    for (int32_t cx : {30, 31, 70, 100}) gMapSeenObjects[MapCellIndex(cx, 30)] = OBJECT_KIND_RESOURCE << 8;
    // Units: own; another owner's in sight and out of sight; a cloaked
    // enemy nobody detects (unseen); a cloaked enemy the local player
    // detects; a hidden one; a building (not a dot).
    AddUnit(kWalker, 0, 5, 5);
    AddUnit(kWalker, 3, 20, 50);
    AddUnit(kWalker, 3, 70, 50);
    UnitAt(AddUnit(kWalker, 4, 25, 25)).status |= STATUS_CLOAK;
    UnitAt(AddUnit(kWalker, 6, 35, 25)).status |= STATUS_CLOAK;
    gFogGrid1[MapCellIndex(35, 25)] |= 1u << FOG_DETECTION_SHIFT;
    UnitAt(AddUnit(kWalker, 2, 40, 40)).life |= LIFE_OUT_OF_WORLD;
    AddUnit(kHut, 2, 44, 44);
    gViewX = 40 * 32;
    gViewY = 30 * 32;
  }

  // The panel's rows of the screen.
  testsupport::RgbImage PanelRows(bool is555) const {
    const size_t first = static_cast<size_t>(gPanelTop) * kScreenW;
    return testsupport::FromPixels16({frame_.data() + first, frame_.size() - first}, kScreenW, kScreenH - gPanelTop,
                                     is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565);
  }

  static std::filesystem::path Golden(const std::string& name) {
    return std::filesystem::path(FEN_UI_GOLDEN_DIR) / name;
  }
};

TEST_F(MinimapDrawTest, PanelAndMinimapInBothPixelFormatsWithTheFogOptionOffAndOn) {
  for (bool is555 : {false, true})
    for (uint32_t fog : {0u, 1u}) {
      const std::string name = std::string("minimap_") + (is555 ? "555" : "565") + (fog ? "_fog" : "") + ".png";
      SCOPED_TRACE(name);
      LayoutFixture::Reset();
      Scene(is555, fog);
      MinimapDraw();
      EXPECT_TRUE(testsupport::MatchesGoldenPng(name, PanelRows(is555), Golden(name)));
    }
}

TEST_F(MinimapDrawTest, CellsAndUnitsLandWhereTheStepsPutThem) {
  Scene(false, 1);
  MinimapDraw();
  const InterfaceLayoutState& l = gInterfaceLayout;
  auto at = [&](int32_t px, int32_t py) { return frame_[static_cast<size_t>(l.minimapOrigin.y + py) * kScreenW + l.minimapOrigin.x + px]; };
  const LayoutColours& c = l.colours;
  // Own unit at cell (5, 5): column 5 x 115 / 128 = 4, two by two.
  EXPECT_EQ(at(4, 5), c.ownUnit);
  EXPECT_EQ(at(5, 6), c.ownUnit);
  // The cloaked enemy nobody detects leaves the terrain as it was.
  EXPECT_NE(at(25 * 115 / 128, 25), gPaletteStore.colourTables[0][16 * 4]);
  EXPECT_EQ(at(35 * 115 / 128, 25), gPaletteStore.colourTables[0][16 * 6]);
  // Out of sight with the fog option: half bright, and no unit.
  const uint16_t terrain = Pixel(false, 80 + 62, 120 + 50, 160 - 62);
  EXPECT_EQ(at(62, 50), static_cast<uint16_t>((terrain & 0xF7DE) >> 1));
  // Never seen: black.
  EXPECT_EQ(at(100, 10), 0);
  EXPECT_EQ(at(10, 85), 0);
  // Cells step to pixels by the accumulators: cell n lands on pixel
  // ceil(n x minimap size / map size) - 1, so the own hut remembered at
  // (10, 10) covers columns 8-10 of rows 9-10.
  EXPECT_EQ(at(8, 9), c.ownBuilding);
  EXPECT_EQ(at(10, 10), c.ownBuilding);
  EXPECT_NE(at(11, 10), c.ownBuilding);
  EXPECT_NE(at(8, 11), c.ownBuilding);
  // Another owner's hall in its team colour (entry 16 x owner + 3), out of
  // sight so halved by the fog drawn over it.
  EXPECT_EQ(at(53, 19), (gPaletteStore.colourTables[0][16 * 3 + 3] & 0xF7DE) >> 1);
  // Resource dots two pixels high at cells 30 and 31 of row 30.
  for (int32_t column : {26, 27}) {
    EXPECT_EQ(at(column, 29), c.kind1Dot);
    EXPECT_EQ(at(column, 30), c.kind1Dot);
  }
  EXPECT_NE(at(26, 31), c.kind1Dot);
}

TEST_F(MinimapDrawTest, TheMinimapIsNotDrawnWhereItWouldLeaveTheSurface) {
  Screen(kScreenW, kScreenH);
  Layout(128, 96);
  // A surface too small for the minimap's rectangle.
  std::vector<uint16_t> small(400 * 300, 0x1234);
  InterfaceSurfaceSet({small.data(), 400, 400, 300});
  MinimapDraw();
  for (uint16_t p : small) ASSERT_EQ(p, 0x1234);
}

class ResourceCountersTest : public MinimapDrawTest {
 protected:
  void SetUp() override {
    Screen(kScreenW, kScreenH);
    Layout(64, 64);
    TextTargetToScreen();
    // A fixed 6 x 8 font: every glyph its own pattern.
    font_.assign(FontDataBytes(FONT_TYPE_NARROW_FIXED, 6, 8), 0);
    for (int g = 0; g < 256; ++g)
      for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 5; ++x) font_[g * 48 + y * 6 + x] = ((g * 5 + x * 3 + y * 7) % 3 == 0) ? 1 : 0;
    ASSERT_TRUE(FontRegister(1, FONT_TYPE_NARROW_FIXED, 6, 8, font_.data()));
    gTextState.textColours[1] = 0xFFFF;
    gTextState.textColours[9] = 0xF800;
    gTextState.textColours[17] = 0x07E0;
    PaletteAlloc();
    for (int i = 0; i < 256; ++i) gPaletteStore.colourTables[0][i] = static_cast<uint16_t>(i * 0x0841);
    // The status group's icons 32 and 35: 14 x 14 squares.
    std::vector<uint8_t> square(14 * 14, 200);
    SpriteHeader h{};
    h.width = 14;
    h.height = 14;
    const std::string file = *SpriteFileEncode(h, square);
    for (int i = 0; i < 36; ++i) SpriteLoadFromMemory({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    gInterfaceSprites.resourceA = 32;
    gInterfaceSprites.resourceB = 35;
    gPlayerSlots.userPlayer = 1;
  }
  testsupport::RgbImage Corner() const {
    testsupport::RgbImage all = testsupport::FromPixels16(frame_, kScreenW, kScreenH, testsupport::PixelLayout::Rgb565);
    testsupport::RgbImage corner{160, 24, {}};
    for (int y = 0; y < 24; ++y)
      corner.rgb.insert(corner.rgb.end(), all.rgb.begin() + (y * kScreenW + 640) * 3,
                        all.rgb.begin() + (y * kScreenW + 800) * 3);
    return corner;
  }
  std::vector<uint8_t> font_;
};

TEST_F(ResourceCountersTest, UsedOverProvidedAndProvidedCappedByTheLimit) {
  gPlayerSlots.resourceA[1] = 1234;
  gSupplyUsed[1] = 31;
  gSupplyProvided[1] = 40;
  gMapHeaderBlock.supplyCap[1] = 30;
  ResourceCountersDraw();
  EXPECT_TRUE(testsupport::MatchesGoldenPng("counters_over_capped", Corner(), Golden("counters_over_capped.png")));
  // Used within both, provided under the limit: all in colour 1.
  frame_.assign(frame_.size(), 0);
  gSupplyUsed[1] = 12;
  gSupplyProvided[1] = 20;
  ResourceCountersDraw();
  EXPECT_TRUE(testsupport::MatchesGoldenPng("counters_plain", Corner(), Golden("counters_plain.png")));
}

TEST_F(ResourceCountersTest, NothingDuringAReplayOrForAnObserver) {
  gPlayerSlots.types[1] = 2;
  ResourceCountersDraw();
  gPlayerSlots.types[1] = 0;
  gSessionCalls.replayPlaying = [] { return true; };
  ResourceCountersDraw();
  for (uint16_t p : frame_) ASSERT_EQ(p, 0);
}

}  // namespace
