/*
 * Checks the page file format by passing pages from the writer through the reader in memory, with
 * no stores or display involved. A reader is used in a fixed order: the controls first, then the
 * chunks one by one while it says there are more. Good pages must come back byte for byte, while
 * pages built with wrong counts, types or sizes must be refused, either at the controls or at a
 * chunk. Text and text limits taken from a file must be forced into range.
 */
#include "w95_lib/ui_page/ui_page_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "w95_lib/ui_page/ui_page_reader.h"
#include "w95_lib/ui_page/ui_page_writer.h"

namespace {

// Only views the string's bytes, so the string has to outlive the reader built on it.
std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The text must fit the control's 512-byte field with its terminator, as strcpy checks nothing.
// The limit of 20 lies within 0 to 512, so reading the control back leaves it unchanged.
UiControl Named(const char* text) {
  UiControl c = UiControlBlank();
  std::strcpy(c.text, text);
  c.textLimit = 20;
  c.left = 3;
  c.bottom = 9;
  c.hotChar = 'Q';
  return c;
}

// The value for none is -1 because 0 is a real number: the first sprite, sound or raw block of a
// page.
TEST(UiPageFormatTest, BlankControlNamesNothing) {
  const UiControl c = UiControlBlank();
  EXPECT_EQ(c.state, UI_STATE_NORMAL);
  EXPECT_EQ(c.flags, 0u);
  for (int32_t v : {c.spriteNormal, c.spriteHover, c.spritePressed, c.spriteDisabled, c.soundCancel, c.soundPress,
                    c.animationBlock, c.spriteTrack, c.spriteDecrease, c.spriteDecreaseHeld, c.spriteIncrease,
                    c.spriteIncreaseHeld, c.spriteThumb}) {
    EXPECT_EQ(v, -1);
  }
  EXPECT_EQ(c.text[0], '\0');
}

TEST(UiPageFormatTest, WrittenPageReadsBackPieceByPiece) {
  const std::vector<UiControl> controls = {Named("first"), Named("second")};
  const std::string palette(1024, '\x07'), sprite = "sprite bytes", wave = "wave", raw = "movie";
  const std::vector<UiPageChunk> chunks = {
      {UI_CHUNK_PALETTE, palette}, {UI_CHUNK_SPRITE, sprite}, {UI_CHUNK_WAVE, wave}, {UI_CHUNK_RAW, raw}};
  const std::string file = UiPageWrite(controls, chunks);
  // Two counts of 4 bytes, 676 bytes a control, then an 8-byte head before each content: 8 + 1352
  // + 32 + 1024 + 12 + 4 + 5 = 2437. Nothing pads the contents.
  ASSERT_EQ(file.size(), 8 + 2 * 676 + 4 * 8 + 1024 + sprite.size() + wave.size() + raw.size());
  uint32_t head[2];
  std::memcpy(head, file.data(), 8);
  EXPECT_EQ(head[0], 4u) << "chunk count first";
  EXPECT_EQ(head[1], 2u);

  UiPageReader reader(AsBytes(file));
  std::vector<UiControl> read;
  ASSERT_TRUE(reader.ReadControls(read));
  ASSERT_EQ(read.size(), 2u);
  // A whole-struct compare works only because this text is terminated and its limit is in range;
  // the reader would otherwise have altered the control.
  EXPECT_EQ(std::memcmp(&read[1], &controls[1], sizeof(UiControl)), 0);
  EXPECT_EQ(reader.chunkCount(), 4u);
  for (const UiPageChunk& expected : chunks) {
    ASSERT_TRUE(reader.HasChunk());
    UiPageChunkHead head{};
    std::vector<uint8_t> content;
    ASSERT_TRUE(reader.ReadChunk(head, content));
    EXPECT_EQ(head.type, expected.type);
    EXPECT_EQ(std::string(content.begin(), content.end()), expected.content);
  }
  EXPECT_FALSE(reader.HasChunk());
}

TEST(UiPageFormatTest, ControlsFromOutsideAreMadeSafe) {
  UiControl c = Named("x");
  std::memset(c.text, 'A', sizeof c.text);  // no terminator anywhere
  c.textLimit = INT_MIN;
  const std::string file = UiPageWrite(std::vector<UiControl>{c}, {});
  UiPageReader reader(AsBytes(file));
  std::vector<UiControl> read;
  ASSERT_TRUE(reader.ReadControls(read));
  // Only the last of the 512 bytes is overwritten, which leaves 511 characters of text.
  EXPECT_EQ(read[0].text[UI_CONTROL_TEXT_BYTES - 1], '\0');
  EXPECT_EQ(std::strlen(read[0].text), 511u);
  EXPECT_EQ(read[0].textLimit, 0);

  struct Case {
    int32_t limit, clamped;
  } cases[] = {{-5, 0}, {0, 0}, {8, 8}, {512, 512}, {513, 512}, {INT_MAX, 512}};
  for (const Case& k : cases) {
    c.textLimit = k.limit;
    EXPECT_EQ(UiControlTextLimit(c), k.clamped) << k.limit;
  }
}

// Pages the reader must refuse, and where.
struct Refusal {
  const char* name;
  std::string file;
  bool controlsRead;  // the refusal comes at a chunk, after the controls read
};

std::string Head(uint32_t chunks, uint32_t controls) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &chunks, 4);
  std::memcpy(s.data() + 4, &controls, 4);
  return s;
}

// The size in the head is given apart from the content so that the two can disagree.
std::string WithChunk(uint32_t type, uint32_t size, const std::string& content) {
  std::string s = Head(1, 0);
  uint32_t h[2] = {type, size};
  s.append(reinterpret_cast<const char*>(h), 8);
  return s + content;
}

// The first four cases fail in ReadControls, which also checks that the heads of all the chunks
// fit: three need 24 bytes, and 16 follow. The others fail in ReadChunk. A size of 0xFFFFFFFF
// would wrap a 32-bit sum with the read position, and the palettes miss the required 1024 bytes by
// one either way.
std::vector<Refusal> Refusals() {
  const std::vector<UiControl> one = {UiControlBlank()};
  std::vector<UiPageChunk> elevenRaw(11, UiPageChunk{UI_CHUNK_RAW, "m"});
  std::string cut = UiPageWrite(one, {});
  cut.pop_back();
  return {
      {"ShortHead", std::string(4, '\0'), false},
      {"ControlsPastTheEnd", cut, false},
      {"HugeControlCount", Head(0, 0xFFFFFFFF) + std::string(676, '\0'), false},
      {"ChunkHeadsPastTheEnd", Head(3, 0) + std::string(16, '\0'), false},
      {"TypeZero", WithChunk(0, 0, ""), true},
      {"TypeFive", WithChunk(5, 1, "x"), true},
      {"ContentPastTheEnd", WithChunk(UI_CHUNK_RAW, 100, "short"), true},
      {"HugeContent", WithChunk(UI_CHUNK_RAW, 0xFFFFFFFF, "x"), true},
      {"ShortPalette", WithChunk(UI_CHUNK_PALETTE, 1023, std::string(1023, '\0')), true},
      {"LongPalette", WithChunk(UI_CHUNK_PALETTE, 1025, std::string(1025, '\0')), true},
      {"ElevenRawBlocks", UiPageWrite({}, elevenRaw), true},
  };
}

class UiPageRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(UiPageRefusalTest, IsRefused) {
  const Refusal& r = GetParam();
  UiPageReader reader(AsBytes(r.file));
  std::vector<UiControl> controls;
  ASSERT_EQ(reader.ReadControls(controls), r.controlsRead);
  if (!r.controlsRead) {
    EXPECT_TRUE(controls.empty());
    return;
  }
  bool refused = false;
  // Chunks before the bad one may read well, as the first ten raw blocks do, so the loop goes on
  // to the first refusal.
  while (reader.HasChunk()) {
    UiPageChunkHead head{};
    std::vector<uint8_t> content;
    if (!reader.ReadChunk(head, content)) {
      refused = true;
      break;
    }
  }
  EXPECT_TRUE(refused);
}

INSTANTIATE_TEST_SUITE_P(Pages, UiPageRefusalTest, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// The upper edge of the limit whose other side is the ElevenRawBlocks case.
TEST(UiPageFormatTest, TenRawBlocksAreAPage) {
  std::vector<UiPageChunk> ten(10, UiPageChunk{UI_CHUNK_RAW, "m"});
  const std::string file = UiPageWrite({}, ten);
  UiPageReader reader(AsBytes(file));
  std::vector<UiControl> controls;
  ASSERT_TRUE(reader.ReadControls(controls));
  int read = 0;
  UiPageChunkHead head{};
  std::vector<uint8_t> content;
  while (reader.HasChunk() && reader.ReadChunk(head, content)) ++read;
  EXPECT_EQ(read, 10);
}

}  // namespace
