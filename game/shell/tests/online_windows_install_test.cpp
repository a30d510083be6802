// The online windows as the game wires them, before any game has been
// played: the avatar window's portraits and item icons come from the side's
// icon banks, which no map has loaded yet.
#include "game/shell/online_windows_install.h"

#include <cstring>
#include <string>

#include "game/ui/side_interface.h"
#include "multiplayer/lists/tests/list_window_fixture.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_catalogue.h"
#include "online/avatars/avatar_game.h"
#include "online/avatars/avatar_shop.h"
#include "online/avatars/avatar_strips.h"
#include "online/avatars/avatar_window.h"
#include "online/avatars/tests/sample_avatar_records.h"
#include "online/community/community_kit.h"
#include "w95_lib/sprites/palette_store.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"

namespace {

using namespace plat;

class OnlineWindowsBeforeAnyGame : public listtest::ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    SideInterfaceReset();
    std::memset(&gIconBanks, 0, sizeof gIconBanks);
    OnlineWindowsInstall();
    avatartest::UseSampleRecords();
    avatartest::UseSampleAvatar();
    gAvatarCatalogue.Reset();
    gAvatarCalls = {};
    gAvatarCalls.lobbySend = [](std::string_view) { return true; };
  }
  void TearDown() override {
    if (AvatarWindow() != 0) DestroyWindow(AvatarWindow());
    ItemTableReset();
    UnitTypesReset();
    gAvatarStripCalls = {};
    gCommunityCalls = {};
    SideInterfaceReset();
    ListWindowTest::TearDown();
  }
};

// The first window that needs the banks has the interface loader read them;
// the palettes that load adds go back to the store, so the first map's
// interface load begins where it would have begun without the window.
TEST_F(OnlineWindowsBeforeAnyGame, AvatarWindowShowsPortraitsAndIcons) {
  DisplaySelectPixelLayout(PixelLayout::Rgb565);
  const int32_t storeBefore = gPaletteStore.count;
  ASSERT_TRUE(AvatarWindowCreate(main, 0));
  Command(AvatarWindow(), kAvatarItemSlotFirst);
  EXPECT_TRUE(RepaintedMatches(AvatarWindow(),
                               testsupport::SourcePath("game/shell/tests/golden") / "avatar_before_any_game.txt", false));

  EXPECT_EQ(gPaletteStore.count, storeBefore);
  EXPECT_EQ(gSideInterface.firstPalette, -1);
  EXPECT_EQ(gSideInterface.palettes[0], -1);
  // The community windows' portraits are the same bank, read once.
  EXPECT_EQ(gCommunityCalls.portraitStrip().data(), gIconBanks.units);
  EXPECT_EQ(gPaletteStore.count, storeBefore);

  ASSERT_TRUE(SideInterfaceLoad());
  EXPECT_EQ(gSideInterface.firstPalette, storeBefore);
  PaletteStoreTruncate(storeBefore);
}

}  // namespace
