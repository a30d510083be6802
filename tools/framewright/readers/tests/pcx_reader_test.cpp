/*
 * Writes PCX files with the fixture writer, opens them and compares size, pixels and colours with
 * what went in. Line padding, version bytes, window origins and overlong runs are varied one at a
 * time. The refusal cases patch or cut a good file and check that the picture opened before is
 * still there.
 */
#include "tools/framewright/readers/pcx_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"
#include "w95_lib/services/game_folder.h"

namespace {

// The span only points into the string. A temporary passed here lives until the end of the full
// expression, which is long enough because OpenBytes copies what it keeps.
std::span<const uint8_t> Span(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Pixel 0 is 200, which is above 191 and so must be stored as a run of one; most others are plain
// bytes.
std::vector<uint8_t> Picture(int32_t w, int32_t h) {
  std::vector<uint8_t> p(static_cast<size_t>(w * h));
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i * 37) % 251 + (i % 7 == 0 ? 200 : 0));
  return p;
}

TEST(PcxReader, ReadsFromFileWithItsPalette) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  const std::vector<uint8_t> pixels = Picture(8, 5);
  const fwfix::Colours colours = fwfix::TestColours();
  dir.Write("PIC.PCX", fwfix::PcxFile(8, 5, pixels, colours));
  PcxReader reader;
  ASSERT_TRUE(reader.Open("pic.pcx"));
  EXPECT_EQ(reader.Width(), 8);
  EXPECT_EQ(reader.Height(), 5);
  EXPECT_EQ(reader.Pixels(), pixels);
  EXPECT_EQ(reader.Colours(), colours);
  EXPECT_EQ(reader.Palette().entries[200].green, colours[601]);
}

// Odd widths are stored in padded lines; the padding must not shift the rows.
TEST(PcxReader, HonoursBytesPerLine) {
  // For width 5 these give no padding, one byte and four bytes per line.
  for (int32_t bytesPerLine : {5, 6, 9}) {
    SCOPED_TRACE(bytesPerLine);
    const std::vector<uint8_t> pixels = Picture(5, 4);
    PcxReader reader;
    ASSERT_TRUE(reader.OpenBytes(Span(fwfix::PcxFile(5, 4, pixels, fwfix::TestColours(), bytesPerLine))));
    EXPECT_EQ(reader.Pixels(), pixels);
  }
}

TEST(PcxReader, AnyVersionAndWindowOriginAreRead) {
  const std::vector<uint8_t> pixels = Picture(6, 3);
  for (uint8_t version : {0, 2, 3, 5, 77}) {
    SCOPED_TRACE(static_cast<int>(version));
    PcxReader reader;
    // The window runs from 10 to 15 and from 20 to 22, both ends included, which is 6 x 3.
    ASSERT_TRUE(reader.OpenBytes(Span(fwfix::PcxFile(6, 3, pixels, fwfix::TestColours(), 0, version, 10, 20))));
    EXPECT_EQ(reader.Width(), 6);
    EXPECT_EQ(reader.Height(), 3);
    EXPECT_EQ(reader.Pixels(), pixels);
  }
}

TEST(PcxReader, RunsPastThePictureAreClipped) {
  // 3 x 2 picture, lines of 4 bytes: one run of 63 covers everything.
  std::string file = fwfix::PcxFile(3, 2, std::vector<uint8_t>(6, 1), fwfix::TestColours(), 4);
  std::string data = {static_cast<char>(192 | 63), 9};
  // Swaps the coded lines for the two bytes, keeping the 128-byte header and the last 769 bytes,
  // the 12 and the palette. Of the 63 nines, 8 fill the two lines and 2 of those are padding.
  file.replace(128, file.size() - 128 - 769, data);
  PcxReader reader;
  ASSERT_TRUE(reader.OpenBytes(Span(file)));
  EXPECT_EQ(reader.Pixels(), std::vector<uint8_t>(6, 9));
}

TEST(PcxReader, RefusesFilesItCannotRead) {
  const std::string good = fwfix::PcxFile(4, 2, Picture(4, 2), fwfix::TestColours());
  auto with = [&](size_t at, std::initializer_list<int> bytes) { return fwfix::Patched(good, at, bytes); };
  struct Case {
    const char* name;
    std::string file;
  };
  // The good file has xmax 3, ymax 1 and 4 bytes per line. An xmin of 9 makes the width -5, and an
  // xmax of 65535 makes it 65536, over the default cap. The last case keeps just two coded bytes
  // of the picture's eight pixels, with the palette intact.
  const std::vector<Case> cases = {
      {"manufacturer 11", with(0, {11})},
      {"shorter than the header", good.substr(0, 100)},
      {"three planes", with(65, {3})},
      {"4 bits a pixel", with(3, {4})},
      {"bytes per line below the width", with(66, {3, 0})},
      {"xmax below xmin", with(4, {9, 0})},
      {"over the limits", with(8, {0xFF, 0xFF})},
      {"no room for the palette", good.substr(0, 128 + 700)},
      {"data that ends early", good.substr(0, 130) + good.substr(good.size() - 769)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcxReader reader;
    ASSERT_TRUE(reader.OpenBytes(Span(fwfix::PcxFile(2, 1, std::vector<uint8_t>{4, 5}, fwfix::TestColours()))));
    EXPECT_FALSE(reader.OpenBytes(Span(c.file)));
    EXPECT_EQ(reader.Pixels(), (std::vector<uint8_t>{4, 5}));
  }
}

}  // namespace
