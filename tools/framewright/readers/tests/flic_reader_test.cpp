/*
 * Builds small FLIC animations in memory, opens them and compares the whole decoded picture, the
 * colours or the refusal with values worked out by hand. The fixture writers supply the file,
 * frame and plain chunk layouts, while delta and damaged chunks are put together here from U16 and
 * B. Most cases go through OpenBytes; the first one uses a real file in a temporary game folder.
 * Since a reader shows frame 0 as soon as it is open, single-frame cases check the pixels without
 * calling GoToFrame.
 */
#include "tools/framewright/readers/flic_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"
#include "w95_lib/services/game_folder.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Low byte first, as FLIC stores its words: 0x0201 becomes the bytes 1, 2.
std::string U16(uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// Neighbours always differ by 3 (1, 4, 7 and so on), so a row or column that is shifted shows up,
// and the byte-run writer has to use copy packets.
std::vector<uint8_t> Ramp(int32_t w, int32_t h) {
  std::vector<uint8_t> p(static_cast<size_t>(w * h));
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 3 + 1);
  return p;
}

// A byte-delta chunk that sets pixel (x, line) to value.
std::string SetPixel(uint16_t line, uint8_t x, uint8_t value) {
  // The payload is the first line, a line count of 1, then one packet that skips x columns and
  // copies a single byte. Other pixels keep what earlier frames left there.
  return fwfix::FlicChunk(FLIC_DELTA_BYTE, U16(line) + U16(1) + B({1, x, 1, value}));
}

// The file is written as Walk.FLC and opened as walk.flc, so the test also needs a lookup that
// ignores case. Only frame 0 carries colours. Each frame replaces the whole picture with a
// different chunk kind, so stale pixels from the frame before would be noticed.
TEST(FlicReader, OpensFromFileAndDecodesEveryFrameKind) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  const fwfix::Colours colours = fwfix::TestColours();
  const std::vector<uint8_t> first = Ramp(6, 4);
  std::vector<uint8_t> second(24, 9);
  dir.Write("Walk.FLC", fwfix::FlicFile(FLIC_MAGIC_FLC, 6, 4,
                                        {{fwfix::FlicColourChunk(FLIC_COLOUR_256, colours),
                                          fwfix::FlicByteRunChunk(6, 4, first)},
                                         {fwfix::FlicLiteralChunk(second)},
                                         {fwfix::FlicBlackChunk()}}));
  FlicReader reader;
  ASSERT_TRUE(reader.Open("walk.flc"));
  EXPECT_EQ(reader.FrameCount(), 3);
  EXPECT_EQ(reader.CurrentFrame(), 0);
  EXPECT_EQ(reader.Width(), 6);
  EXPECT_EQ(reader.Height(), 4);
  EXPECT_EQ(reader.Pixels(), first);
  EXPECT_EQ(reader.Colours(), colours);
  EXPECT_EQ(reader.Info().header.biBitCount, 8);
  // Entry 5 starts at byte 15 of the triples: red is at 15, blue at 17.
  EXPECT_EQ(reader.Info().colours[5].red, colours[15]);
  EXPECT_EQ(reader.Info().colours[5].blue, colours[17]);
  EXPECT_EQ(reader.Palette().count, 256);
  reader.GoToFrame(1);
  EXPECT_EQ(reader.Pixels(), second);
  reader.GoToFrame(2);
  EXPECT_EQ(reader.Pixels(), std::vector<uint8_t>(24, 0));
}

TEST(FlicReader, SixtyFourLevelColoursAreScaled) {
  fwfix::Colours levels{};
  for (int i = 0; i < 768; ++i) levels[i] = static_cast<uint8_t>(i % 64);
  FlicReader reader;
  ASSERT_TRUE(reader.OpenBytes(Bytes(fwfix::FlicFile(FLIC_MAGIC_FLI, 2, 2,
                                                     {{fwfix::FlicColourChunk(FLIC_COLOUR_64, levels)}}))));
  EXPECT_EQ(reader.Magic(), FLIC_MAGIC_FLI);
  uint8_t highest = 0;
  for (int i = 0; i < 768; ++i) {
    // A level is multiplied by 4, so the brightest one, 63, becomes 252 and not 255.
    EXPECT_EQ(reader.Colours()[i], (i % 64) * 4);
    highest = std::max(highest, reader.Colours()[i]);
  }
  EXPECT_EQ(highest, 252);
}

TEST(FlicReader, GoingBackDecodesFromABlackPicture) {
  std::vector<std::vector<std::string>> frames;
  // Frame k sets only pixel k, to k + 1, so the picture shows exactly which frames have been
  // applied.
  for (int k = 0; k < 8; ++k) frames.push_back({SetPixel(0, static_cast<uint8_t>(k), static_cast<uint8_t>(k + 1))});
  FlicReader reader;
  ASSERT_TRUE(reader.OpenBytes(Bytes(fwfix::FlicFile(FLIC_MAGIC_FLC, 8, 1, frames))));
  reader.GoToFrame(7);
  EXPECT_EQ(reader.Pixels(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Frames 3 to 7 have left 4 to 8 in the last five pixels. They can only become 0 again if
  // decoding restarts from black and replays frames 0 to 2.
  reader.GoToFrame(2);
  EXPECT_EQ(reader.CurrentFrame(), 2);
  EXPECT_EQ(reader.Pixels(), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
  // A frame number equal to the count, or negative, changes nothing.
  reader.GoToFrame(8);
  reader.GoToFrame(-1);
  EXPECT_EQ(reader.CurrentFrame(), 2);
  EXPECT_EQ(reader.Pixels(), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
}

// The leading 2 counts the lines that carry packets, not the skipped one. A word with both top
// bits set is a negative line skip, so 0xFFFF passes over one line. 0x8033 has only the top bit
// set and puts its low byte in the last column. The packet count 0xFE is -2, which repeats the
// word 0x0505 twice and gives four pixels.
TEST(FlicReader, WordDeltaSkipsLinesAndSetsLastPixels) {
  // Two lines: line 0 gets pixels 1, 2 at columns 1, 2; one line is skipped;
  // line 2 gets its last pixel 0x33 and then four pixels of 5.
  const std::string delta = U16(2) + U16(1) + B({1, 1}) + U16(0x0201) + U16(0xFFFF) + U16(0x8033) + U16(1) +
                            B({0, 0xFE}) + U16(0x0505);
  FlicReader reader;
  ASSERT_TRUE(reader.OpenBytes(Bytes(fwfix::FlicFile(FLIC_MAGIC_FLC, 6, 3, {{fwfix::FlicChunk(FLIC_DELTA_WORD, delta)}}))));
  EXPECT_EQ(reader.Pixels(), (std::vector<uint8_t>{0, 1, 2, 0, 0, 0,  //
                                                   0, 0, 0, 0, 0, 0,  //
                                                   5, 5, 5, 5, 0, 0x33}));
}

// Data that would write outside the picture or the palette is clipped.
TEST(FlicReader, DecodersClipEveryWrite) {
  struct Case {
    const char* name;
    std::string chunk;
    std::vector<uint8_t> expected;  // the 4 x 2 picture afterwards
  };
  const std::vector<Case> cases = {
      {"byte run longer than the row", fwfix::FlicChunk(FLIC_BYTE_RUN, B({0, 100, 7, 0, 3, 8})),
       {7, 7, 7, 7, 8, 8, 8, 0}},
      {"byte run copy longer than the row", fwfix::FlicChunk(FLIC_BYTE_RUN, B({0, 0xFA, 1, 2, 3, 4, 5, 6})),
       {1, 2, 3, 4, 0, 0, 0, 0}},
      {"byte delta past the row and the picture",
       fwfix::FlicChunk(FLIC_DELTA_BYTE, U16(1) + U16(5) + B({2, 2, 0xFB, 9, 200, 1, 9})),
       {0, 0, 0, 0, 0, 0, 9, 9}},
      {"word delta past the row", fwfix::FlicChunk(FLIC_DELTA_WORD, U16(1) + U16(1) + B({3, 0x80}) + U16(0x0404)),
       {0, 0, 0, 4, 0, 0, 0, 0}},
      {"word delta past the last line",
       fwfix::FlicChunk(FLIC_DELTA_WORD, U16(3) + U16(0xC000) + U16(1) + B({0, 1}) + U16(0x0101) + U16(0x8001)),
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"literal longer than the picture", fwfix::FlicLiteralChunk(std::vector<uint8_t>(40, 6)),
       {6, 6, 6, 6, 6, 6, 6, 6}},
      {"byte run that ends early", fwfix::FlicChunk(FLIC_BYTE_RUN, B({0, 2, 4})), {4, 4, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlicReader reader;
    ASSERT_TRUE(reader.OpenBytes(Bytes(fwfix::FlicFile(FLIC_MAGIC_FLC, 4, 2, {{c.chunk}}))));
    EXPECT_EQ(reader.Pixels(), c.expected);
  }
}

TEST(FlicReader, PalettePacketsStopAtEntry255) {
  // One packet that skips to entry 254 and sets four entries.
  const std::string chunk = fwfix::FlicChunk(FLIC_COLOUR_256, U16(1) + B({254, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  FlicReader reader;
  ASSERT_TRUE(reader.OpenBytes(Bytes(fwfix::FlicFile(FLIC_MAGIC_FLC, 2, 2, {{chunk}}))));
  EXPECT_EQ(reader.Colours()[254 * 3], 1);
  EXPECT_EQ(reader.Colours()[255 * 3 + 2], 6);
}

TEST(FlicReader, ChunkSizesThatLeaveTheFrameEndIt) {
  // A chunk claiming more bytes than the file holds decodes what is there;
  // a chunk of size 0 ends the frame.
  std::string big = fwfix::FlicLiteralChunk(std::vector<uint8_t>(8, 3));
  // Raises the stored size from 14 to 65535. The black chunk behind it would clear the picture, so
  // the threes that remain prove that it was not reached.
  big[0] = static_cast<char>(0xFF);
  big[1] = static_cast<char>(0xFF);
  FlicReader reader;
  ASSERT_TRUE(reader.OpenBytes(Bytes(fwfix::FlicFile(FLIC_MAGIC_FLC, 4, 2, {{big, fwfix::FlicBlackChunk()}}))));
  EXPECT_EQ(reader.Pixels(), std::vector<uint8_t>(8, 3));
  // Size 0 with type 13. If the reader stepped on to the literal chunk, the picture would be 3 and
  // not 0.
  const std::string zero = B({0, 0, 0, 0, 13, 0});
  ASSERT_TRUE(reader.OpenBytes(
      Bytes(fwfix::FlicFile(FLIC_MAGIC_FLC, 4, 2, {{zero, fwfix::FlicLiteralChunk(std::vector<uint8_t>(8, 3))}}))));
  EXPECT_EQ(reader.Pixels(), std::vector<uint8_t>(8, 0));
}

TEST(FlicReader, RefusesFilesItCannotRead) {
  // Each frame is a 16-byte header and a 6-byte chunk, so the frames start at 128 and 150 and the
  // file is 172 bytes long. Cutting off 10 bytes leaves 12 of the second frame's header. The
  // patches keep the length, so each one breaks a single field.
  const std::string good = fwfix::FlicFile(FLIC_MAGIC_FLC, 4, 2, {{fwfix::FlicBlackChunk()}, {fwfix::FlicBlackChunk()}});
  auto with = [&](size_t at, std::string bytes) {
    std::string f = good;
    f.replace(at, bytes.size(), bytes);
    return f;
  };
  struct Case {
    const char* name;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"shorter than the header", good.substr(0, 127)},
      {"another magic", with(4, U16(0xAF13))},
      {"no frames", with(6, U16(0))},
      {"zero width", with(8, U16(0))},
      {"over the limits", with(8, U16(40000))},
      {"frame header past the end", good.substr(0, good.size() - 10)},
      {"first frame offset past the end", with(80, B({0xFF, 0xFF, 0, 0}))},
      {"a frame smaller than its header", with(128, B({4, 0, 0, 0}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlicReader reader;
    // A good 2 x 1 animation is loaded first, so a refusal that had already changed the reader
    // would show in the width or pixels.
    ASSERT_TRUE(reader.OpenBytes(Bytes(fwfix::FlicFile(FLIC_MAGIC_FLC, 2, 1, {{fwfix::FlicLiteralChunk(std::vector<uint8_t>{5, 6})}}))));
    EXPECT_FALSE(reader.OpenBytes(Bytes(c.file)));
    // The previous animation stays.
    EXPECT_EQ(reader.Width(), 2);
    EXPECT_EQ(reader.Pixels(), (std::vector<uint8_t>{5, 6}));
  }
  FlicReader reader;
  EXPECT_FALSE(reader.Open("missing.flc"));
}

}  // namespace
