#include "w95_lib/fonts/game_fonts.h"

#include <gtest/gtest.h>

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
  // Members 0-3 as the slots need them; `shortBy` bytes cut off member `cut`.
  static void WriteFonts(int cut = -1, size_t shortBy = 0) {
    std::vector<uint8_t> members[] = {fonttest::MakeNarrowFont(8, 9), fonttest::MakeNarrowFont(10, 11),
                                      fonttest::MakeNarrowFont(12, 15), fonttest::MakeSyllableFont()};
    for (int m = 0; m < 4; ++m) {
      if (m == cut) members[m].resize(members[m].size() - shortBy);
      ASSERT_TRUE(ArchiveAddEntry(content::kSystemArchive, "font", members[m].data(),
                                  static_cast<uint32_t>(members[m].size()), 8, ARCHIVE_ZLIB));
    }
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(GameFontsTest, RegistersTheFiveSlots) {
  WriteFonts();
  ASSERT_TRUE(GameFontsLoad());
  const struct {
    uint8_t type;
    int32_t width, height;
  } expected[] = {{7, 8, 9}, {7, 10, 11}, {7, 12, 15}, {21, 15, 15}, {8, 8, 16}};
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(gFontSlots[s].type, expected[s].type);
    EXPECT_EQ(gFontSlots[s].width, expected[s].width);
    EXPECT_EQ(gFontSlots[s].height, expected[s].height);
    EXPECT_EQ(gFontSlots[s].glyphs == nullptr, s == 4);
  }
  EXPECT_TRUE(FontSelectNarrow(GAME_FONT_NARROW));
  EXPECT_TRUE(FontSelectWide(GAME_FONT_WIDE));
  // Loading again frees the first set and drops the selections that named it.
  ASSERT_TRUE(GameFontsLoad());
  EXPECT_EQ(gTextState.narrowFont.slot, -1);
  EXPECT_EQ(gTextState.wideFont.slot, -1);
  GameFontsFree();
  for (int s = 0; s < 5; ++s) EXPECT_EQ(gFontSlots[s].type, 0) << s;
}

TEST_F(GameFontsTest, AMemberShorterThanItsGlyphsOrMissingIsAFailedRead) {
  for (int cut = 0; cut < 4; ++cut) {
    SCOPED_TRACE(cut);
    std::filesystem::remove(dir_.path() / content::kSystemArchive);
    WriteFonts(cut, 1);
    EXPECT_FALSE(GameFontsLoad());
    EXPECT_EQ(gArchiveReader.MemberIndex(), static_cast<uint32_t>(cut));
    EXPECT_EQ(gFontSlots[cut].type, 0);
    for (int s = 0; s < cut; ++s) EXPECT_NE(gFontSlots[s].glyphs, nullptr) << s;
  }
  std::filesystem::remove(dir_.path() / content::kSystemArchive);
  EXPECT_FALSE(GameFontsLoad());
}

}  // namespace
