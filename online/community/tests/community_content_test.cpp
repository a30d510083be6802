// The sample content set holds what the community windows read: their
// layouts with every item, their texts, and the 30 built-in icons.
#include <gtest/gtest.h>

#include "multiplayer/skin/layout_table.h"
#include "online/community/icon_table.h"
#include "online/community/account_form.h"
#include "online/community/community_kit.h"
#include "online/community/search_page.h"
#include "testsupport/checkout_paths.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_list.h"

namespace {

// Points the game folder at the built sample content for as long as a test runs, so the loaders
// read the same files as in the game.
class CommunityContentTest : public ::testing::Test {
 protected:
  ScopedGameFolder folder{testsupport::BuildPath(FEN_CONTENT_DIR)};
};

TEST_F(CommunityContentTest, LayoutsHoldEveryItem) {
  // Pairs of layout number and item count. The search window's 373 needs 13, since it uses items 0
  // to 12.
  const uint32_t layouts[][2] = {{362, 17}, {364, 16}, {365, 24}, {370, 14}, {373, 13}};
  for (const auto& l : layouts) {
    LayoutTable table;
    ASSERT_TRUE(table.LoadFromArchive(content::kUiArchive, l[0])) << l[0];
    EXPECT_EQ(table.Count(), static_cast<int32_t>(l[1])) << l[0];
  }
}

TEST_F(CommunityContentTest, TextsAndIcons) {
  TextList years, avatars;
  ASSERT_TRUE(CommunityUiTexts(years, 350));
  // The account form and the search window share text list 350: 80 years and the heading make 81
  // lines.
  EXPECT_EQ(AccountYearLines(years).size(), 81u) << "the header and 1930-2009";
  EXPECT_EQ(SearchAgeLines(years, 2010).size(), 81u) << "ages 1 to 81 fit a spin list";
  ASSERT_TRUE(CommunityUiTexts(avatars, 352));
  // Items count from 0, so the third one reads "3".
  EXPECT_STREQ(avatars.GetItem(2), "3");
  EXPECT_STREQ(avatars.GetItem(14), "\xB7\xB9\xBA\xA7 ") << "the avatar captions' level label, in Korean";
  IconTable icons;
  icons.LoadBuiltIn();
  EXPECT_EQ(icons.LoadedCount(), 30);
  // The loaded icons are released by hand before the table goes out of scope.
  icons.FreeAll();
}

}  // namespace
