// The network windows' icon and guild mark calls answered by the icon table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/windows/connect_window.h"
#include "multiplayer/windows/login_window.h"
#include "online/community/community_install.h"
#include "online/community/icon_table.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/bmp/bmp_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Drives the installed function tables and not the icon table directly, so a call wired to the
// wrong slot or guild shows up here.
TEST(CommunityInstallTest, GuildMarksAndIconsGoThroughTheIconTable) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  CommunityNetCallsInstall();
  const std::vector<BmpRgbQuad> colours = {{0, 0, 0, 0}, {9, 9, 9, 0}};
  const std::vector<uint8_t> pixels(8 * 2, 1);
  BmpPicture p;
  p.width = 8;
  p.height = 2;
  p.colours = colours;
  p.pixels = pixels;
  const std::vector<uint8_t> bmp = BmpEncode(p);
  gLoginWindowCalls.markStore(7, 4242, bmp);
  EXPECT_TRUE(gLoginWindowCalls.markLoaded(7));
  EXPECT_EQ(gLoginWindowCalls.markValue(7), 4242u);
  // Guild marks follow the 30 built-in icons, so guild 7 is slot 30 + 7 = 37.
  EXPECT_EQ(gGameListCalls.iconGet(37)->width, 8);
  gLoginWindowCalls.markFree(7);
  EXPECT_FALSE(gLoginWindowCalls.markLoaded(7));
  // Guilds past the cache are refused, never written.
  gLoginWindowCalls.markStore(150, 1, bmp);
  gLoginWindowCalls.markStore(0xFFFFFFFF, 1, bmp);
  EXPECT_FALSE(gLoginWindowCalls.markLoaded(150));
  // Comparing addresses shows that an outside slot returns the table's own icon 13, even before
  // that icon is loaded.
  EXPECT_EQ(gGameListCalls.iconGet(0xFFFFFFFF), &gIconTable.Get(13));
  dir.Write("Icons/Icon13.bmp", std::string(bmp.begin(), bmp.end()));
  gConnectWindowCalls.loadIcons();
  // Freeing the mark emptied its slot but left its file, so loading finds it again together with
  // its stamp.
  EXPECT_EQ(gIconTable.LoadedCount(), 2) << "icon 13 and the mark cached on disk";
  EXPECT_EQ(gIconTable.Stamp(7), 4242u);
  gIconTable.FreeAll();
  // The tables are globals that outlive the test; clearing them keeps later tests in this process
  // from calling into the icon table.
  gLoginWindowCalls = LoginWindowCalls{};
  gConnectWindowCalls = ConnectWindowCalls{};
  gGameListCalls = GameListCalls{};
}

}  // namespace
