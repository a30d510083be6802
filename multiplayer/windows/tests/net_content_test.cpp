// The sample content set's network settings and window layouts, read as the
// windows read them.
#include <gtest/gtest.h>

#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/net_settings.h"
#include "testsupport/checkout_paths.h"
#include "w95_lib/services/game_folder.h"

namespace {

TEST(NetContent, SettingsPointAtThisMachineAndLayoutsHoldEveryControl) {
  ScopedGameFolder folder(testsupport::BuildPath(FEN_CONTENT_DIR));
  NetConfigReset();
  ASSERT_TRUE(NetConfigLoad());
  EXPECT_EQ(gNetSettings.serverAddress, "127.0.0.1");
  EXPECT_NE(gNetSettings.lobbyPort, 0);
  EXPECT_NE(gNetSettings.updatePort, 0);
  EXPECT_TRUE(gNetSettings.updateKey.empty()) << "the sample set runs no downloaded program";
  NetConfigReset();
  struct Case {
    uint32_t member;
    int32_t records;   // the window and its controls
  } cases[] = {{354, 8}, {355, 8}, {361, 9}};
  for (const Case& c : cases) {
    LayoutTable table;
    ASSERT_TRUE(table.LoadFromArchive(kUiArchive, c.member)) << c.member;
    EXPECT_EQ(table.Count(), c.records) << c.member;
  }
}

}  // namespace
