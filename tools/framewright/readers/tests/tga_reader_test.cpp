/*
 * Builds small colour-mapped TGA files in memory and checks what the reader makes of them: equal
 * pixels and colours from different layouts, 15 and 16-bit colour entries expanded, a run longer
 * than the picture clipped, and broken files refused. Options turns a Layout into the fixture's
 * options, so a case states only how it differs from the default. The layout test goes through a
 * folder on disk, while the others hand bytes straight to OpenBytes.
 */
#include "tools/framewright/readers/tga_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"
#include "w95_lib/services/game_folder.h"

namespace {

// The span only points into the string, so the string must outlive its use. A temporary passed
// within one full expression lasts until OpenBytes has returned.
std::span<const uint8_t> AsBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The cases fill this by position, so a new field belongs at the end.
struct Layout {
  bool runLength = false, topOrigin = false, footer = false, crossRows = false;
  int entrySize = 24;
  const char* id = "";
};
fwfix::TgaOptions Options(const Layout& l) {
  fwfix::TgaOptions o;
  o.runLength = l.runLength;
  o.topOrigin = l.topOrigin;
  o.footer = l.footer;
  o.crossRows = l.crossRows;
  o.entrySize = l.entrySize;
  o.id = l.id;
  return o;
}

// Rows with runs and single pixels, so that both packet kinds occur.
std::vector<uint8_t> TgaPicture(int32_t w, int32_t h) {
  std::vector<uint8_t> p(static_cast<size_t>(w * h));
  for (int32_t y = 0; y < h; ++y) {
    // For 9 by 4, row 0 is 1 1 1 1 44 55 66 77 88: the left half is one run, the right half
    // changes at each pixel.
    for (int32_t x = 0; x < w; ++x) p[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(x < w / 2 ? y + 1 : x * 11 + y);
  }
  return p;
}

TEST(TgaReader, EveryLayoutGivesTheSamePicture) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  const std::vector<uint8_t> pixels = TgaPicture(9, 4);
  const fwfix::Colours colours = fwfix::TestColours();
  struct Case {
    const char* name;
    Layout layout;
  };
  const std::vector<Case> cases = {
      {"uncompressed bottom-up", Layout{}},
      {"uncompressed top-down", Layout{false, true}},
      {"with the newer footer", Layout{false, false, true}},
      {"with an image id", Layout{false, false, false, false, 24, "framewright"}},
      {"32-bit colour map", Layout{false, false, false, false, 32}},
      {"run-length within rows", Layout{true}},
      {"run-length top-down", Layout{true, true}},
      {"run-length across rows", Layout{true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("pic.tga", fwfix::TgaFile(9, 4, pixels, colours, Options(c.layout)));
    TgaReader reader;
    // Written as pic.tga and opened as PIC.TGA, so the lookup has to ignore case.
    ASSERT_TRUE(reader.Open("PIC.TGA"));
    EXPECT_EQ(reader.Width(), 9);
    EXPECT_EQ(reader.Height(), 4);
    // The same vector is expected for each layout, so a missed row flip or a run broken at a row's
    // end shows here.
    EXPECT_EQ(reader.Pixels(), pixels);
    EXPECT_EQ(reader.Colours(), colours);
  }
}

TEST(TgaReader, FiveBitColourEntriesAreExpanded) {
  fwfix::Colours colours{};
  colours[0] = 255;           // entry 0 pure red
  colours[4] = 255;           // entry 1 pure green
  colours[8] = 255;           // entry 2 pure blue
  // Five bits can hold these values exactly: level 31 expands to 255 and level 1 to 8. A value
  // such as 10 has no level of its own.
  colours[9] = 8;             // entry 3 red level 1
  for (int size : {15, 16}) {
    SCOPED_TRACE(size);
    TgaReader reader;
    ASSERT_TRUE(reader.OpenBytes(AsBytes(fwfix::TgaFile(2, 2, std::vector<uint8_t>(4, 1), colours, Options(Layout{false, false, false, false, size})))));
    const auto& c = reader.Colours();
    EXPECT_EQ((std::vector<int>{c[0], c[1], c[2]}), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ((std::vector<int>{c[3], c[4], c[5]}), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ((std::vector<int>{c[6], c[7], c[8]}), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(c[9], 8);
  }
}

TEST(TgaReader, RunLengthPastThePictureIsClipped) {
  std::string file = fwfix::TgaFile(3, 2, std::vector<uint8_t>(6, 1), fwfix::TestColours(), Options(Layout{true}));
  // The header's 18 bytes plus 256 entries of 3 bytes: the cut drops the fixture's own packets and
  // keeps the 3 by 2 size.
  const size_t pixelsAt = 18 + 256 * 3;
  file.resize(pixelsAt);
  // The top bit marks a run and the low seven give 127 + 1 pixels; 6 fill the picture and 122 are
  // dropped.
  file += std::string{static_cast<char>(0xFF), 4};  // 128 pixels of 4
  TgaReader reader;
  ASSERT_TRUE(reader.OpenBytes(AsBytes(file)));
  EXPECT_EQ(reader.Pixels(), std::vector<uint8_t>(6, 4));
}

TEST(TgaReader, RefusesFilesItCannotRead) {
  const std::string good = fwfix::TgaFile(4, 2, TgaPicture(4, 2), fwfix::TestColours());
  const std::string rle = fwfix::TgaFile(4, 2, TgaPicture(4, 2), fwfix::TestColours(), Options(Layout{true}));
  // Offsets follow TgaHeader: 1 is colourMapType, 2 imageType, 14 the first byte of height and 16
  // pixelDepth.
  auto with = [&](size_t at, std::initializer_list<int> bytes) { return fwfix::Patched(good, at, bytes); };
  struct Case {
    const char* name;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"no colour map", with(1, {0})},
      {"true-colour image", with(2, {2})},
      {"16-bit pixels", with(16, {16})},
      {"shorter than the header", good.substr(0, 17)},
      {"colour map past the end", good.substr(0, 18 + 100)},
      {"pixels past the end", good.substr(0, good.size() - 1)},
      {"run-length data that ends early", rle.substr(0, rle.size() - 2)},
      {"zero height", with(14, {0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TgaReader reader;
    // A readable 2 by 1 picture is opened first, so that the last check can tell a kept picture
    // from a cleared or half-replaced one.
    ASSERT_TRUE(reader.OpenBytes(AsBytes(fwfix::TgaFile(2, 1, std::vector<uint8_t>{4, 5}, fwfix::TestColours()))));
    EXPECT_FALSE(reader.OpenBytes(AsBytes(c.file)));
    EXPECT_EQ(reader.Pixels(), (std::vector<uint8_t>{4, 5}));
  }
}

}  // namespace
