/*
 * Checks loading and freeing of the game's fonts against an archive written into a temporary game
 * folder. The fixture builds the font members in code; a test writes them, calls GameFontsLoad and
 * reads the outcome from the global slots, text state and archive reader. Those globals outlive a
 * test, so the fixture frees the fonts and resets the text state when it is destroyed.
 */
#include "w95_lib/fonts/game_fonts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <vector>

#include "w95_lib/members/content_members.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/tests/font_fixture.h"
#include "w95_lib/services/game_folder.h"

namespace {

class GameFontsTest : public ::testing::Test {
 protected:
  GameFontsTest() : folder_(dir_.path()) { TextStateReset(); }
  ~GameFontsTest() override {
    GameFontsFree();
    TextStateReset();
  }
  // Members 0-3 and 14 as the slots need them, a byte each in between;
  // `shortBy` bytes cut off member `cut`.
  static void WriteFonts(uint32_t cut = ~0u, size_t shortBy = 0) {
    const std::map<uint32_t, std::vector<uint8_t>> fonts = {
        {content::kNarrowFontMembers[0], fonttest::MakeNarrowFont(8, 9)},
        {content::kNarrowFontMembers[1], fonttest::MakeNarrowFont(10, 11)},
        {content::kNarrowFontMembers[2], fonttest::MakeNarrowFont(12, 15)},
        {content::kSyllableFontMember, fonttest::MakeSyllableFont()},
        {content::kSmallSyllableFontMember, fonttest::MakeSyllableFont(10, 10)}};
    // Members are found by position, so the numbers between 3 and 14 need filler entries: 15 in
    // all.
    for (uint32_t m = 0; m <= fonts.rbegin()->first; ++m) {
      const auto found = fonts.find(m);
      std::vector<uint8_t> member = found != fonts.end() ? found->second : std::vector<uint8_t>(1, 0);
      // The default `cut` of ~0u matches no member, so nothing is shortened.
      if (m == cut) member.resize(member.size() - shortBy);
      ASSERT_TRUE(ArchiveAddEntry(content::kSystemArchive, "font", member.data(), static_cast<uint32_t>(member.size()),
                                  8, ARCHIVE_ZLIB));
    }
  }

  // Declared before folder_, whose constructor takes its path, and therefore destroyed after it.
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(GameFontsTest, RegistersTheSixSlots) {
  WriteFonts();
  ASSERT_TRUE(GameFontsLoad());
  const struct {
    uint8_t type;
    int32_t width, height;
  } expected[] = {{7, 8, 9}, {7, 10, 11}, {7, 12, 15}, {21, 15, 15}, {8, 8, 16}, {21, 10, 10}};
  for (int s = 0; s < 6; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(gFontSlots[s].type, expected[s].type);
    EXPECT_EQ(gFontSlots[s].width, expected[s].width);
    EXPECT_EQ(gFontSlots[s].height, expected[s].height);
    EXPECT_EQ(gFontSlots[s].glyphs == nullptr, s == 4);
  }
  EXPECT_TRUE(FontSelectNarrow(GAME_FONT_NARROW));
  EXPECT_TRUE(FontSelectWide(GAME_FONT_WIDE));
  // Replaces the selection of slot 3, so the reload has slots 1 and 5 to drop.
  EXPECT_TRUE(FontSelectWide(GAME_FONT_SMALL_WIDE));
  // Loading again frees the first set and drops the selections that named it.
  ASSERT_TRUE(GameFontsLoad());
  EXPECT_EQ(gTextState.narrowFont.slot, -1);
  EXPECT_EQ(gTextState.wideFont.slot, -1);
  GameFontsFree();
  for (int s = 0; s < 6; ++s) EXPECT_EQ(gFontSlots[s].type, 0) << s;
}

// One missing byte is enough: member 1 must hold 256 + 256 x 110 = 28416 bytes and gets 28415. A
// load first frees the fonts of the round before, so the slot checks see this round's result.
TEST_F(GameFontsTest, AMemberShorterThanItsGlyphsOrMissingIsAFailedRead) {
  // Each glyph member with the slot it fills, in the order they are read.
  const struct {
    uint32_t member;
    int32_t slot;
  } kCuts[] = {{content::kNarrowFontMembers[0], 0},
               {content::kNarrowFontMembers[1], 1},
               {content::kNarrowFontMembers[2], 2},
               {content::kSyllableFontMember, GAME_FONT_WIDE},
               {content::kSmallSyllableFontMember, GAME_FONT_SMALL_WIDE}};
  for (size_t i = 0; i < std::size(kCuts); ++i) {
    SCOPED_TRACE(kCuts[i].member);
    // Entries are added to an existing archive, so without this the uncut members of an earlier
    // round would still be found first. A missing file is no error here.
    std::filesystem::remove(dir_.path() / content::kSystemArchive);
    WriteFonts(kCuts[i].member, 1);
    EXPECT_FALSE(GameFontsLoad());
    EXPECT_EQ(gArchiveReader.MemberIndex(), kCuts[i].member);
    EXPECT_EQ(gFontSlots[kCuts[i].slot].type, 0);
    for (size_t before = 0; before < i; ++before)
      EXPECT_NE(gFontSlots[kCuts[before].slot].glyphs, nullptr) << kCuts[before].slot;
  }
  std::filesystem::remove(dir_.path() / content::kSystemArchive);
  EXPECT_FALSE(GameFontsLoad());
}

}  // namespace
