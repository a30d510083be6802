// The save slot scan: each slot file's state and title, from a saved game of
// this version to files that only look like one.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>

#include "game/session/save_slot_scan.h"
#include "game/session/tests/map_fixture.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/map_header_block.h"

namespace {

class SaveSlotScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    maptest::MapTestWorld(40, 30, 4);
    maptest::FakeTileset();
    ASSERT_TRUE(SaveGame("game.qvk", "A title of exactly thirty-one b"));
    std::filesystem::create_directories(dir_.path() / "Save");
    members_ = maptest::ReadMembers("game.qvk");
  }
  void TearDown() override { MapContainerHooksReset(); }

  // The saved game with its header's magic or version changed, or with
  // member 1 cut short.
  std::string Changed(const char* magic, uint32_t version, bool shortProperties) const {
    std::vector<archive_test::Member> m = members_;
    std::string& header = m[MAP_MEMBER_HEADER].bytes;
    std::memcpy(header.data(), magic, 4);
    std::memcpy(header.data() + offsetof(MapHeaderBlock, version), &version, 4);
    if (shortProperties) m[MAP_MEMBER_PROPERTIES].bytes.resize(100);
    return maptest::BuildContainer(m);
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
  std::vector<archive_test::Member> members_;
};

TEST_F(SaveSlotScanTest, EachSlotFileGetsItsState) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file
    uint8_t state;
    const char* title;
  };
  const Case cases[] = {
      {"no file", "", SAVE_SLOT_EMPTY, ""},
      // A file that is there but cannot be read is never offered as an
      // empty slot to save over.
      {"not an archive", "nothing of the kind", SAVE_SLOT_FOREIGN, ""},
      {"saved game cut short", Changed("VORN", MAP_HEADER_VERSION, false).substr(0, 600), SAVE_SLOT_FOREIGN, ""},
      {"this version", Changed("VORN", MAP_HEADER_VERSION, false), SAVE_SLOT_VALID, "A title of exactly thirty-one b"},
      {"another version", Changed("VORN", MAP_HEADER_VERSION - 1, false), SAVE_SLOT_FOREIGN, ""},
      {"another magic", Changed("VORX", MAP_HEADER_VERSION, false), SAVE_SLOT_FOREIGN, ""},
      {"properties unreadable", Changed("VORN", MAP_HEADER_VERSION, true), SAVE_SLOT_FOREIGN, ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (!cases[i].bytes.empty()) testsupport::WriteFileBytes(dir_.path() / "Save" / ("_Vk7_0" + std::to_string(i) + ".sav"), cases[i].bytes);
  }
  const SaveSlotList slots = SaveSlotScan();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(slots[i].state, cases[i].state);
    EXPECT_STREQ(slots[i].title, cases[i].title);
  }
  EXPECT_EQ(slots[7].state, SAVE_SLOT_EMPTY);
}

TEST_F(SaveSlotScanTest, AnUnterminatedTitleIsCutToThirtyOneBytes) {
  std::vector<archive_test::Member> m = members_;
  std::memset(m[MAP_MEMBER_PROPERTIES].bytes.data(), 'T', 32);
  testsupport::WriteFileBytes(dir_.path() / "Save" / "_Vk7_03.sav", maptest::BuildContainer(m));
  const SaveSlot slot = SaveSlotScan()[3];
  EXPECT_EQ(slot.state, SAVE_SLOT_VALID);
  EXPECT_EQ(std::string(slot.title), std::string(31, 'T'));
}

}  // namespace
