/*
 * Tests loading a run of archive members as one group: the first is a palette, the remaining count
 * - 1 are sprites, and each sprite is pointed at the palette just loaded. A failure part way
 * returns -1 but undoes nothing, so the palette and sprites loaded up to then stay in their
 * stores.
 */
#include "w95_lib/sprites/sprite_group.h"

#include <gtest/gtest.h>

#include "w95_lib/sprites/tests/store_fixtures.h"

namespace {

using store_test::GoodSprite;

class SpriteGroupTest : public store_test::StoreTest {
 protected:
  static std::string Palette() { return PaletteFileEncode(PaletteFile{}); }
};

TEST_F(SpriteGroupTest, ThePaletteThenCountMinusOneSpritesDrawnThroughIt) {
  AddMember("G.QVC", "filler");
  AddMember("G.QVC", Palette());
  for (int i = 0; i < 3; ++i) AddMember("G.QVC", GoodSprite(), i == 1 ? ARCHIVE_ZLIB : ARCHIVE_STORED);
  ASSERT_EQ(PaletteAlloc(), 0);  // the palette store already holds one
  int32_t palette = -1;
  EXPECT_EQ(SpriteGroupLoad("G.QVC", 1, 4, &palette), 0);
  EXPECT_EQ(palette, 1);
  EXPECT_EQ(gSpriteStore.count, 3);
  // The sprites' own headers name table 0; the group replaces that with its palette's index, 1.
  for (int32_t s = 0; s < 3; ++s) EXPECT_EQ(SpriteSlot(s)->colourTable, 1) << s;
}

TEST_F(SpriteGroupTest, AFailingMemberFailsTheGroupAndWhatLoadedStays) {
  AddMember("G.QVC", Palette());
  AddMember("G.QVC", GoodSprite());
  // Twenty bytes do not even fill the 32-byte sprite header.
  AddMember("G.QVC", GoodSprite().substr(0, 20));  // cut short
  int32_t palette = -1;
  EXPECT_EQ(SpriteGroupLoad("G.QVC", 0, 3, &palette), -1);
  EXPECT_EQ(palette, 0);
  EXPECT_EQ(gPaletteStore.count, 1);
  EXPECT_EQ(gSpriteStore.count, 1);
  // The reader still names the member that failed, which tells a caller where the group broke off.
  EXPECT_EQ(gArchiveReader.MemberIndex(), 2u);
  // A sprite where the palette should be, and an empty group.
  EXPECT_EQ(SpriteGroupLoad("G.QVC", 1, 2), -1);
  EXPECT_EQ(SpriteGroupLoad("G.QVC", 0, 0), -1);
  EXPECT_EQ(SpriteGroupLoad("NONE.QVC", 0, 1), -1);
}

}  // namespace
