// The command panel of every unit and building type of the content set, as
// the panel builds it for one of the type selected alone: no two of its
// buttons carry the same key, so each key presses one button.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/tests/content_set_dir.h"
#include "game/ui/panel/tests/panel_fixture.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"
#include "world/types/unit_types.h"

namespace {

class PanelKeysContentTest : public panel_test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    ScopedGameFolder folder(ContentSetDir());
    ASSERT_TRUE(LoadUnitTypes()) << "no content set in " << ContentSetDir();
    ASSERT_TRUE(LoadMagicTable());
    ASSERT_TRUE(LoadUpgradeTable());
    ASSERT_TRUE(LoadItemTable());
    ItemsChanged();
    ArchiveClose();
  }
};

TEST_F(PanelKeysContentTest, NoTwoButtonsOfATypesPanelShareAKey) {
  int panels = 0;
  for (uint32_t type = 0; type < UNIT_TYPE_COUNT; ++type) {
    if (gUnitTypes[type].version == 0) continue;
    ++panels;
    const uint32_t unit = SelectOne(Unit(type));
    BuildPanelButtons();
    std::map<uint8_t, uint32_t> byKey;  // key -> the button id that has it
    for (int i = 0; i < gPanelButtonCount; ++i) {
      const PanelButton& b = gPanelButtons[i];
      if (b.hotkey == 0 || (b.flags & 1) != 0) continue;
      const auto [at, added] = byKey.emplace(b.hotkey, b.id);
      EXPECT_TRUE(added) << "type " << type << ": buttons " << at->second << " and " << b.id << " both answer key "
                         << static_cast<char>(b.hotkey);
    }
    UnitAt(unit).selection = 0;
  }
  EXPECT_GT(panels, 20);
}

}  // namespace
