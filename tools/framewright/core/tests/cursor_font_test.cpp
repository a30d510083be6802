#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/temp_game_dir.h"
#include "tools/framewright/core/cursor_file.h"
#include "tools/framewright/core/font_file.h"
#include "w95_lib/fonts/font_format.h"
#include "w95_lib/services/game_folder.h"

namespace {

class CursorFontTest : public ::testing::Test {
 protected:
  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
};

McsFileHeader HeaderOf(const std::string& f) { return plat::LoadRecordAt<McsFileHeader>(f.data()); }

TEST_F(CursorFontTest, CursorFileOfThreeCellsAndAppending) {
  const std::vector<uint8_t> p(128 * 64, 3);
  CursorGrid g;
  ASSERT_TRUE(g.Init(p.data(), 8, 128, 64, 32, 32));
  g.ApplyRange(0, 0, 2, 0);
  g.SetHotSpotAll(4, 5);
  g.SetHotSpotAt(70, 40);  // cell (2, 1), not marked
  EXPECT_EQ(g.HotSpot(2, 1).x, 6);
  EXPECT_EQ(g.HotSpot(2, 1).y, 8);
  ASSERT_TRUE(McsSave(g, "c.mcs", 0, 0));
  std::string f = dir.Read("c.mcs");
  ASSERT_EQ(f.size(), 16u + 3u * (16u + 1024u));
  McsFileHeader h = HeaderOf(f);
  // The header carries the bits a pixel really takes.
  EXPECT_EQ((std::vector<uint32_t>{h.bits, h.count, h.cellWidth, h.cellHeight}),
            (std::vector<uint32_t>{8, 3, 32, 32}));
  const McsCellHeader cell = plat::LoadRecordAt<McsCellHeader>(f.data() + 16);
  EXPECT_EQ(cell.hotX, 4);
  EXPECT_EQ(cell.hotY, 5);

  // Two more cells with the same settings, and with OutputBits 8, which is
  // the same depth for an 8-bit picture.
  CursorGrid more;
  ASSERT_TRUE(more.Init(p.data(), 8, 128, 64, 32, 32));
  more.ApplyRange(0, 1, 1, 1);
  ASSERT_TRUE(McsSave(more, "c.mcs", 1, 0));
  EXPECT_EQ(HeaderOf(dir.Read("c.mcs")).count, 5u);
  ASSERT_TRUE(McsSave(more, "c.mcs", 1, 8));
  f = dir.Read("c.mcs");
  EXPECT_EQ(HeaderOf(f).count, 7u);
  EXPECT_EQ(f.size(), 16u + 7u * (16u + 1024u));
  // Another cell size or depth does not match the file, which stays as it was.
  CursorGrid other;
  ASSERT_TRUE(other.Init(p.data(), 8, 128, 64, 16, 16));
  other.ApplyRange(0, 0, 0, 0);
  EXPECT_FALSE(McsSave(other, "c.mcs", 1, 0));
  std::vector<uint8_t> wide(32 * 32 * 2, 1);
  CursorGrid deep;
  ASSERT_TRUE(deep.Init(wide.data(), 16, 32, 32, 32, 32));
  deep.ApplyRange(0, 0, 0, 0);
  EXPECT_FALSE(McsSave(deep, "c.mcs", 1, 0));
  EXPECT_EQ(dir.Read("c.mcs"), f);
  // A refused depth pair writes nothing at all.
  EXPECT_FALSE(McsSave(more, "n.mcs", 0, 16));
  EXPECT_FALSE(std::filesystem::exists(dir / "n.mcs"));
  // Nothing marked: the header alone.
  CursorGrid none;
  ASSERT_TRUE(none.Init(p.data(), 8, 128, 64, 32, 32));
  ASSERT_TRUE(McsSave(none, "e.mcs", 0, 0));
  EXPECT_EQ(dir.Read("e.mcs").size(), 16u);
  // A 24-bit picture written as 16 bits says 16.
  std::vector<uint8_t> rgb(32 * 32 * 3, 200);
  CursorGrid converted;
  ASSERT_TRUE(converted.Init(rgb.data(), 24, 32, 32, 32, 32));
  converted.ApplyRange(0, 0, 0, 0);
  ASSERT_TRUE(McsSave(converted, "h.mcs", 0, 16));
  EXPECT_EQ(HeaderOf(dir.Read("h.mcs")).bits, 16u);
  EXPECT_EQ(dir.Read("h.mcs").size(), 16u + 16u + 2048u);
}

TEST_F(CursorFontTest, FontWidthsAndGlyphs) {
  // Two 16 x 4 cells: the first with ink up to column 9, the second empty.
  std::vector<uint8_t> p(32 * 4, 0);
  p[2 * 32 + 9] = 1;
  p[0 * 32 + 3] = 2;
  FontGrid g;
  ASSERT_TRUE(g.Init(p.data(), 8, 32, 4, 16, 4));
  g.ApplyRange(0, 0, 1, 0);
  EXPECT_EQ(FontCellWidth(g, 0, 0), 10);
  EXPECT_EQ(FontCellWidth(g, 1, 0), 8);
  ASSERT_TRUE(FontSheetSave(g, "f.fnt", 0, 0, 0));
  const std::string f = dir.Read("f.fnt");
  ASSERT_EQ(f.size(), FontFileBytes(2, 16, 4, 1, true));
  EXPECT_EQ(f[0], 10);
  EXPECT_EQ(f[1], 8);
  EXPECT_EQ(f[2 + 3], 2);
  EXPECT_EQ(f[2 + 2 * 16 + 9], 1);
  // Without widths the file holds the glyphs alone.
  ASSERT_TRUE(FontSheetSave(g, "n.fnt", 0, 0, 1));
  EXPECT_EQ(dir.Read("n.fnt"), f.substr(2));
  // Appending adds widths and glyphs after what is there.
  ASSERT_TRUE(FontSheetSave(g, "f.fnt", 1, 0, 0));
  EXPECT_EQ(dir.Read("f.fnt"), f + f);
}

TEST_F(CursorFontTest, FontInkByDepth) {
  struct Case {
    const char* name;
    int32_t depth;
    std::vector<uint8_t> pixel;  // placed in column 5 of an 8 x 1 cell
    int32_t width;
  };
  const std::vector<Case> cases = {
      {"8-bit index", 8, {1}, 6},
      {"16-bit word", 16, {0, 1}, 6},
      {"24-bit with a zero byte", 24, {0, 0, 255}, 4},
      {"24-bit all bytes set", 24, {1, 1, 1}, 6},
      {"32-bit", 32, {0, 0, 0, 1}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t b = static_cast<size_t>(c.depth / 8);
    std::vector<uint8_t> p(8 * b, 0);
    std::copy(c.pixel.begin(), c.pixel.end(), p.begin() + static_cast<ptrdiff_t>(5 * b));
    FontGrid g;
    ASSERT_TRUE(g.Init(p.data(), c.depth, 8, 1, 8, 1));
    EXPECT_EQ(FontCellWidth(g, 0, 0), c.width);
  }
}

// A font that cannot be written whole leaves the file as it was.
TEST_F(CursorFontTest, RefusedFontsWriteNothing) {
  dir.Write("f.fnt", "old");
  const std::vector<uint8_t> p(32 * 16, 1);
  FontGrid g;
  ASSERT_TRUE(g.Init(p.data(), 8, 32, 16, 16, 16));
  g.ApplyRange(0, 0, 1, 0);
  for (int32_t bits : {16, 24, 32}) EXPECT_FALSE(FontSheetSave(g, "f.fnt", 0, bits, 0));
  std::vector<uint8_t> wide(300 * 2, 1);
  FontGrid w;
  ASSERT_TRUE(w.Init(wide.data(), 8, 300, 2, 300, 2));
  w.ApplyRange(0, 0, 0, 0);
  EXPECT_FALSE(FontSheetSave(w, "f.fnt", 0, 0, 0));
  EXPECT_EQ(dir.Read("f.fnt"), "old");
  EXPECT_TRUE(FontSheetSave(w, "f.fnt", 0, 0, 1));  // no widths: any cell width
  EXPECT_EQ(dir.Read("f.fnt").size(), 600u);
}

}  // namespace
