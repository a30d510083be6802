#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "testsupport/golden.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tests/doodad_fixture.h"
#include "world/map/tests/index_tileset.h"
#include "world/map/tileset.h"
#include "testsupport/checkout_paths.h"

namespace {

constexpr char kArchive[] = "VK7_03.QVC";

class TilesetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
    FreeTileset();
  }
  void TearDown() override {
    FreeTileset();
    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
  }
  // Adds the 15 members of the next tile set: `tiles` tiles, and 14 doodad
  // files of which `broken` (when not -1) is cut short.
  void AddSet(int32_t tiles = TILESET_MIN_TILES, int broken = -1) {
    const std::vector<uint8_t> member = maptest::IndexTileMember(tiles);
    ASSERT_TRUE(ArchiveAddEntry(kArchive, "tiles", member.data(), static_cast<uint32_t>(member.size()), 100, 2));
    for (int d = 0; d < TILESET_DOODADS; ++d) {
      std::string bytes = maptest::TestDoodadFile(d);
      if (d == broken) bytes.resize(bytes.size() - 4);
      ASSERT_TRUE(ArchiveAddEntry(kArchive, "doodad", bytes.data(), static_cast<uint32_t>(bytes.size()), 100, 2));
    }
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
};

TEST_F(TilesetTest, TilesConvertAndAverage) {
  std::vector<uint8_t> member = maptest::IndexTileMember(TILESET_MIN_TILES - 1);
  EXPECT_FALSE(TilesetSetTiles(member, false));
  EXPECT_EQ(gTileset.tileCount, 0);
  member = maptest::IndexTileMember(TILESET_MIN_TILES);
  member.resize(member.size() + 2047);  // a partial tile is not a tile
  ASSERT_TRUE(TilesetSetTiles(member, false));
  EXPECT_EQ(gTileset.tileCount, TILESET_MIN_TILES);
  EXPECT_EQ(TilesetTile(TILESET_MIN_TILES), nullptr);
  EXPECT_EQ(TilesetTile(-1), nullptr);

  // 5-5-5: red and green down one bit, blue kept; pure green and magenta
  // become 5-5-5's pure green and magenta.
  ASSERT_TRUE(TilesetSetTiles(member, true));
  EXPECT_TRUE(gTileset.is555);
  EXPECT_EQ(TilesetTile(3000)[0], 7 << 10 | 31 << 5 | 9);
  EXPECT_EQ(TilesetTile(2400)[8 * 32], 0x03E0);
  EXPECT_EQ(TilesetTile(2400)[8 * 32 + 31], 0x7C1F);
  EXPECT_EQ(gTileset.averages[3400], TileAverageColour(TilesetTile(3400), true));
}

TEST(TileAverage, SkipsGreenAndMagentaAndAveragesEachChannel) {
  std::vector<uint16_t> tile(TILE_PIXELS, 0x1234);
  // 64 samples: 32 of (31, 0, 1), 16 of (1, 63, 3), 8 green and 8 magenta;
  // the pixels between the samples are never looked at.
  for (int s = 0; s < 64; ++s) {
    const uint16_t p = s < 32 ? maptest::Rgb565(31, 0, 1) : s < 48 ? maptest::Rgb565(1, 63, 3) : s < 56 ? 0x07E0 : 0xF81F;
    tile[static_cast<size_t>(s) * 16] = p;
  }
  // Red (32 x 31 + 16) / 48 = 21, green 16 x 63 / 48 = 21, blue (32 + 48) / 48 = 1.
  EXPECT_EQ(TileAverageColour(tile.data(), false), maptest::Rgb565(21, 21, 1));
  // Nothing counted: no division, black.
  for (int s = 0; s < 64; ++s) tile[static_cast<size_t>(s) * 16] = s % 2 ? 0x03E0 : 0x7C1F;
  EXPECT_EQ(TileAverageColour(tile.data(), true), 0);
}

TEST_F(TilesetTest, LoadsTilesAndDoodadGroups) {
  AddSet();
  AddSet();
  // Groups loaded before the tile set stay below it.
  for (int i = 0; i < 3; ++i) ASSERT_GE(SpriteLoadFromMemory(SpriteBytes(maptest::TestSprite(4, 1))), 0);
  const std::string palette = maptest::TestPalette(9);
  ASSERT_EQ(PaletteLoadFromMemory({reinterpret_cast<const uint8_t*>(palette.data()), palette.size()}), 0);

  ASSERT_TRUE(LoadTileset(kArchive, 0));
  EXPECT_EQ(gTileset.set, 0);
  EXPECT_EQ(gTileset.tileCount, TILESET_MIN_TILES);
  EXPECT_EQ(gTileset.decorationSpriteFirst, 3);
  EXPECT_EQ(gTileset.decorationSpriteCount, 56);
  EXPECT_EQ(gTileset.decorationPaletteFirst, 1);
  EXPECT_EQ(gTileset.decorationPaletteCount, 14);
  for (int d = 0; d < TILESET_DOODADS; ++d) {
    EXPECT_EQ(gTileset.doodads[d].id, d);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(SpriteSlot(3 + d * 4 + v)->colourTable, 1 + d) << d << "/" << v;
  }

  // Loading the set again reads nothing and drops what came after its groups.
  ASSERT_GE(SpriteLoadFromMemory(SpriteBytes(maptest::TestSprite(4, 1))), 0);
  ASSERT_GE(PaletteLoadFromMemory({reinterpret_cast<const uint8_t*>(palette.data()), palette.size()}), 0);
  ASSERT_TRUE(LoadTileset("VK7_NONE.QVC", 0));
  EXPECT_EQ(gSpriteStore.count, 59);
  EXPECT_EQ(gPaletteStore.count, 15);

  // Another set replaces the groups in the same place.
  ASSERT_TRUE(LoadTileset(kArchive, 1));
  EXPECT_EQ(gTileset.set, 1);
  EXPECT_EQ(gTileset.decorationSpriteFirst, 3);
  EXPECT_EQ(gSpriteStore.count, 59);
  EXPECT_EQ(gPaletteStore.count, 15);

  // The same set on a display of the other layout (a later game of the run)
  // is read anew, its tiles and averages in that layout, its groups in place.
  gDisplayState.is555 = 1;
  ASSERT_TRUE(LoadTileset(kArchive, 1));
  EXPECT_TRUE(gTileset.is555);
  EXPECT_EQ(TilesetTile(3000)[0], 7 << 10 | 31 << 5 | 9);
  EXPECT_EQ(gTileset.averages[3400], TileAverageColour(TilesetTile(3400), true));
  EXPECT_EQ(gTileset.decorationSpriteFirst, 3);
  EXPECT_EQ(gSpriteStore.count, 59);
  EXPECT_EQ(gPaletteStore.count, 15);
  FreeTileset();
  EXPECT_EQ(gSpriteStore.count, 3);
  EXPECT_EQ(gPaletteStore.count, 1);
  EXPECT_EQ(gTileset.tileCount, 0);
}

TEST_F(TilesetTest, FailedLoadsLeaveNoSetAndNameTheMember) {
  AddSet();
  AddSet(TILESET_MIN_TILES, 5);
  AddSet(TILESET_MIN_TILES - 1);
  ASSERT_TRUE(LoadTileset(kArchive, 0));

  EXPECT_FALSE(LoadTileset(kArchive, 1));
  EXPECT_EQ(gArchiveReader.MemberIndex(), 15u + 1 + 5);
  EXPECT_EQ(gTileset.set, -1);
  EXPECT_EQ(gTileset.tileCount, 0);
  EXPECT_EQ(gSpriteStore.count, 0);
  EXPECT_EQ(gPaletteStore.count, 0);

  EXPECT_FALSE(LoadTileset(kArchive, 2));  // 3,468 tiles
  EXPECT_EQ(gArchiveReader.MemberIndex(), 30u);
  EXPECT_FALSE(LoadTileset(kArchive, 3));  // no such member
  EXPECT_FALSE(LoadTileset(kArchive, -1));
  EXPECT_EQ(gTileset.set, -1);
}

// The decoration group drawn sprite by sprite, each doodad's four in a row,
// through the palettes the loader gave them, in both layouts.
TEST_F(TilesetTest, DoodadGroupPicture) {
  AddSet();
  for (const bool is555 : {false, true}) {
    DisplaySetColourLayout(is555);
    FreeTileset();
    ASSERT_TRUE(LoadTileset(kArchive, 0));
    EXPECT_EQ(gTileset.is555, is555);
    constexpr int kWidth = 4 * 20, kHeight = TILESET_DOODADS * 16;
    std::vector<uint16_t> pixels(kWidth * kHeight, 0);
    const BlitSurface surface{pixels.data(), kWidth, kWidth, kHeight};
    for (int d = 0; d < TILESET_DOODADS; ++d) {
      for (int v = 0; v < 4; ++v) {
        SpriteView view;
        ASSERT_TRUE(SpriteViewOf(gTileset.decorationSpriteFirst + d * 4 + v, false, view));
        BlitSprite(surface, CurrentBlitFormat(), BLIT_PLAIN, view, v * 20 + 10, d * 16 + 8);
      }
    }
    const auto layout = is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
    const std::string name = std::string("doodad_group_") + (is555 ? "555" : "565");
    EXPECT_TRUE(testsupport::MatchesGoldenPng(name, testsupport::FromPixels16(pixels, kWidth, kHeight, layout),
                                              testsupport::SourcePath(FEN_MAP_GOLDEN_DIR) / (name + ".png")));
  }
}

}  // namespace
