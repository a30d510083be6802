// The sample content set's members of the game list windows, read as the
// windows read them: every layout places each control, every picture loads.
#include <gtest/gtest.h>

#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "testsupport/checkout_paths.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_member.h"

namespace {

TEST(GameListContent, LayoutsTextAndPicturesOfTheListWindows) {
  ScopedGameFolder folder(testsupport::BuildPath(FEN_CONTENT_DIR));
  struct Layout {
    uint32_t member;
    int32_t records;  // the window and its controls
  } layouts[] = {{357, 9}, {358, 5}, {359, 9}, {360, 9}};
  for (const Layout& l : layouts) {
    LayoutTable table;
    ASSERT_TRUE(table.LoadFromArchive(kUiArchive, l.member)) << l.member;
    EXPECT_EQ(table.Count(), l.records) << l.member;
  }
  ArchiveReader reader;
  const auto info = LoadTextMember(reader, kUiArchive, 346);
  ASSERT_TRUE(info);
  EXPECT_GT(std::string(MemberText(info)).size(), 20u);
  for (uint16_t first : {77, 119, 162, 238}) {
    const uint16_t count = first == 77 ? 6 : first == 119 ? 10 : first == 162 ? 11 : 13;
    for (uint16_t m = first; m < first + count; ++m) {
      DibPicture picture;
      SkinLoadPicture(picture, m);
      EXPECT_GT(DibPictureWidth(picture), 0) << "member " << m;
      DibPictureFree(picture);
    }
  }
}

}  // namespace
