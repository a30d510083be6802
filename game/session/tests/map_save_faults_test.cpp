// A save that fails at any point, from the first member to the rename that
// puts the file in place, leaves the old file as it was and no temporary
// file beside it. Every failure point is a save of its own, so this runs long.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/session/tests/map_file_fixture.h"
#include "platform/fs/fault_injector.h"

namespace {

using MapSaveFaultTest = maptest::MapFileFixture;

TEST_F(MapSaveFaultTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  ASSERT_TRUE(SaveGame("Save\\_Vk7_02.sav", "Old"));
  const std::string old = File("Save/_Vk7_02.sav");
  gMapHeaderBlock.tick = 99999;
  // Fail every disk-space operation from the nth on, for each n until a save
  // gets through; then fail each rename in turn.
  int failures = 0;
  for (int n = 1;; ++n) {
    plat::fs::ScopedFaults faults;
    plat::fs::InjectDiskFull(n);
    if (SaveGame("Save\\_Vk7_02.sav", "New")) break;
    ++failures;
    EXPECT_TRUE(File("Save/_Vk7_02.sav") == old) << n;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "Save"), {}), 1) << n;
    ASSERT_LT(n, 200);
  }
  EXPECT_GE(failures, 30);
  ASSERT_TRUE(SaveGame("Save\\_Vk7_02.sav", "Old"));
  const std::string current = File("Save/_Vk7_02.sav");
  {
    // The one rename of a save: the finished file over the old one.
    plat::fs::ScopedFaults faults;
    plat::fs::InjectRenameFailure(1);
    EXPECT_FALSE(SaveGame("Save\\_Vk7_02.sav", "New"));
    EXPECT_NE(MapContainerError().find("cannot replace it"), std::string::npos) << MapContainerError();
    EXPECT_TRUE(File("Save/_Vk7_02.sav") == current);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "Save"), {}), 1);
  }
  // The media that cannot be set aside fail the save before anything is written.
  gMapContainerHooks.mediaExtractToTemp = [](std::string_view) { return false; };
  EXPECT_FALSE(SaveGame("Save\\_Vk7_02.sav", "New"));
  EXPECT_TRUE(File("Save/_Vk7_02.sav") == current);
}

}  // namespace
