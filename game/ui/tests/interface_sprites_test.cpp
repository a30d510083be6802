/*
 * Writes a small interface archive into a temporary game folder and checks how
 * InterfaceSpriteGroups places its groups in the stores. One test loads a complete archive behind
 * existing entries and compares indexes; the other cuts the archive short and checks which indexes
 * were set. The stores and gInterfaceSprites are global, so the fixture clears them before and
 * after each test.
 */
#include "game/ui/interface_sprites.h"

#include <gtest/gtest.h>

#include "w95_lib/members/content_members.h"
#include "platform/records/packed.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace {

class InterfaceSpritesTest : public ::testing::Test {
 protected:
  InterfaceSpritesTest() {
    SpriteStoreClear();
    PaletteStoreReset();
    InterfaceSpritesReset();
  }
  ~InterfaceSpritesTest() override {
    SpriteStoreClear();
    PaletteStoreReset();
    InterfaceSpritesReset();
  }
  // Members 0 .. 306 of the interface archive: fillers before 142, then the
  // groups' palettes and one-pixel sprites; member `missing` and every one
  // after it left out.
  static void WriteArchive(uint32_t missing = 307) {
    const std::string palette = PaletteFileEncode(PaletteFile{});
    SpriteHeader h{};
    h.width = 1;
    h.height = 1;
    // Must match the three data bytes appended below. Their length is given explicitly because the
    // second byte is zero and would end a plain string.
    h.dataSize = 3;
    std::string sprite;
    plat::AppendRecord(sprite, h);
    sprite += std::string("\x01\x00\x05", 3);
    // Members are found by their number, so the fillers below 142 are needed to give the groups
    // their places; all entries can share one name.
    for (uint32_t m = 0; m < missing; ++m) {
      bool isPalette = false;
      for (const content::SpriteGroupRun& g : content::kInterfaceSpriteGroups) isPalette |= m == g.first;
      const std::string& bytes = m < 142 ? std::string("-") : isPalette ? palette : sprite;
      ASSERT_TRUE(ArchiveAddEntry(content::kInterfaceArchive, "m", bytes.data(), static_cast<uint32_t>(bytes.size()), 8,
                                  ARCHIVE_STORED));
    }
  }

  testsupport::TempGameDir dir_;
  // Declared after dir_, whose path it uses, and therefore destroyed before it.
  ScopedGameFolder folder_{dir_.path()};
};

TEST_F(InterfaceSpritesTest, TheGroupsLieBackToBackAndTheKeptIndexesPointIntoThem) {
  WriteArchive();
  // One palette and one sprite already stored shift every expected index by 1, which exposes a
  // loader that counts from 0.
  ASSERT_EQ(PaletteAlloc(), 0);
  int32_t index = -1;
  uint8_t* data = nullptr;
  ASSERT_TRUE(SpriteStoreAlloc(0, index, data));  // one sprite loaded before
  ASSERT_TRUE(InterfaceSpriteGroups());
  const InterfaceSprites& s = gInterfaceSprites;
  EXPECT_EQ(s.characters, 1 + 6);
  EXPECT_EQ(s.ownerMarkers, 1 + 49);
  EXPECT_EQ(s.status, 1 + 49 + 64);
  EXPECT_EQ(s.resourceA, s.status + 32);
  EXPECT_EQ(s.tooltipA, s.status + 33);
  EXPECT_EQ(s.tooltipB, s.status + 34);
  EXPECT_EQ(s.resourceB, s.status + 35);
  EXPECT_EQ(s.orderMarkers, 1 + 49 + 64 + 40);
  // The groups hold 49, 64, 40 and 8 sprites, 161 in all. With their four palettes that makes 165
  // members, exactly 142 to 306.
  EXPECT_EQ(gSpriteStore.count, 1 + 49 + 64 + 40 + 8);
  EXPECT_EQ(s.palettes[0], 1);
  EXPECT_EQ(s.palettes[3], 4);
  EXPECT_EQ(SpriteSlot(s.orderMarkers)->colourTable, 4);
}

TEST_F(InterfaceSpritesTest, AMissingMemberStopsTheLoadAndIsNamed) {
  // Member 260 is the third sprite of the third group. The first two groups are complete, so
  // ownerMarkers is set, while status stays -1 although members 258 and 259 exist.
  WriteArchive(260);
  EXPECT_FALSE(InterfaceSpriteGroups());
  EXPECT_EQ(gArchiveReader.MemberIndex(), 260u);
  EXPECT_EQ(gInterfaceSprites.ownerMarkers, 49);
  EXPECT_EQ(gInterfaceSprites.status, -1);
  EXPECT_EQ(gInterfaceSprites.orderMarkers, -1);
}

}  // namespace
