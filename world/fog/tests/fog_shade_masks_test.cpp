/*
 * Checks that the loader accepts the two shade tables only at their exact size, and otherwise
 * leaves the masks and the green mask as they were. Each case writes a fresh archive, loads it and
 * looks at the bytes where the two tables meet.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/services/game_folder.h"
#include "world/fog/fog_shade_masks.h"

namespace {

// An interface archive whose members before the two tables are empty.
void WriteArchive(const std::filesystem::path& path, const std::string& first, const std::string& second) {
  // An old file goes first, so the two tables follow exactly 339 entries in each case.
  std::filesystem::remove(path);
  for (int m = 0; m < 339; ++m) ASSERT_TRUE(ArchiveAddEntry("VK7_02.QVC", "empty", "", 0, 400, 0));
  ASSERT_TRUE(ArchiveAddEntry("VK7_02.QVC", "shade0", first.data(), first.size(), 400, 2));
  ASSERT_TRUE(ArchiveAddEntry("VK7_02.QVC", "shade1", second.data(), second.size(), 400, 2));
}

TEST(FogShadeMasksTest, BothTablesMustHoldExactly262144Bytes) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  const std::string low(FOG_SHADE_TABLE_BYTES, '\x07'), high(FOG_SHADE_TABLE_BYTES, '\x11');
  struct Case {
    const char* what;
    std::string first, second;
    bool loads;
  };
  const Case cases[] = {
      {"both tables", low, high, true},
      {"the first a byte short", low.substr(1), high, false},
      {"the second a byte long", low, high + '\x01', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The filler shows whether a failed load wrote anything, even when just the second table is
    // wrong.
    std::memset(gFogShade.masks, 0xEE, sizeof gFogShade.masks);
    gFogShade.greenMask = 0;
    WriteArchive(dir / "VK7_02.QVC", c.first, c.second);
    gDisplayState.is555 = 1;
    EXPECT_EQ(LoadTerrainImages(), c.loads);
    // 262144 bytes are 256 masks of 32 x 32, so the first table ends with mask 255 and the second
    // starts at 256.
    EXPECT_EQ(gFogShade.masks[255][31][31], c.loads ? 0x07 : 0xEE);
    EXPECT_EQ(gFogShade.masks[256][0][0], c.loads ? 0x11 : 0xEE);
    EXPECT_EQ(gFogShade.greenMask, c.loads ? 0x03E0u : 0u);
    if (c.loads) {
      // In 555 pixels green is 0x03E0 and red with blue 0x7C1F; the two pair masks hold these in
      // opposite halves.
      EXPECT_EQ(gFogShade.pairMask, 0x7C1F03E0u);
      EXPECT_EQ(gFogShade.pairMaskSwapped, 0x03E07C1Fu);
    }
  }
  gDisplayState.is555 = 0;
  std::filesystem::remove(dir / "VK7_02.QVC");
  EXPECT_FALSE(LoadTerrainImages());
}

}  // namespace
