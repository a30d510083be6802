/*
 * Exercises whole-file load, save and delete against a temporary folder on disk that stands as the
 * game folder. Files are planted and inspected through the temporary folder itself, so each
 * service is judged by what is really on disk. Load and save return a byte count, or -1 on
 * failure, and delete returns a bool. Names match whatever their letter case, and backslashes
 * separate folders.
 */
#include "w95_lib/services/file_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fs/fault_injector.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Declaration order matters: folder_ is built from dir_'s path, so dir_ comes first. Destruction
// runs in reverse, so the directory outlives both the folder setting and the faults.
class FileServicesTest : public ::testing::Test {
 protected:
  FileServicesTest() : folder_(dir_.path()) {}

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
  plat::fs::ScopedFaults faults_;
};

TEST(FileServicesOutsideNames, DotDotAbsoluteAndDriveNamesAreRefused) {
  // The game folder lies inside a folder that holds a file of its own.
  testsupport::TempGameDir outer;
  outer.Write("game/inside.dat", "inside");
  outer.Write("out.dat", "outside");
  ScopedGameFolder folder(outer / "game");
  // The second name goes into save, back to game, then up to the outer folder, so looking at the
  // leading part alone would not catch it.
  const std::string names[] = {"..\\out.dat", "save\\..\\..\\out.dat", (outer / "out.dat").string(),
                               "C:\\out.dat"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string buffer(16, '.');
    EXPECT_EQ(FileLoad(name, buffer.data(), 16, plat::fs::Origin::kOutside), -1);
    EXPECT_EQ(buffer, std::string(16, '.'));
    EXPECT_EQ(FileSave(name, "changed", 7, plat::fs::Origin::kOutside), -1);
    // Creating a file is tried as well as replacing one, since the refusal must not depend on the
    // target existing.
    EXPECT_EQ(FileSave(name + ".new", "new", 3, plat::fs::Origin::kOutside), -1);
    EXPECT_FALSE(FileDelete(name, plat::fs::Origin::kOutside));
    EXPECT_EQ(outer.Read("out.dat"), "outside");
    EXPECT_FALSE(std::filesystem::exists(outer / "out.dat.new"));
  }
  // The local form of such a name does reach the file.
  std::string buffer(16, '.');
  // 7 is the length of "outside": the count is what was read, not the 16 asked for.
  EXPECT_EQ(FileLoad("..\\out.dat", buffer.data(), 16), 7);
  // Names inside the folder work in the confined form.
  EXPECT_EQ(FileLoad("INSIDE.DAT", buffer.data(), 16, plat::fs::Origin::kOutside), 6);
  EXPECT_EQ(FileSave("inside.dat", "saved", 5, plat::fs::Origin::kOutside), 5);
  EXPECT_TRUE(FileDelete("inside.dat", plat::fs::Origin::kOutside));
}

TEST_F(FileServicesTest, LoadReadsUpToTheCount) {
  dir_.Write("_setup.dat", "0123456789");
  std::string buffer(4, '.');
  EXPECT_EQ(FileLoad("_SETUP.DAT", buffer.data(), 4), 4);
  EXPECT_EQ(buffer, "0123");
  std::string larger(16, '.');
  EXPECT_EQ(FileLoad("_setup.dat", larger.data(), 16), 10);
  // Ten bytes are read into sixteen, and the six dots left show that nothing is written past the
  // file's data.
  EXPECT_EQ(larger, "0123456789......");
}

TEST_F(FileServicesTest, LoadOfAMissingFileLeavesTheBuffer) {
  std::string buffer(8, '.');
  EXPECT_EQ(FileLoad("missing.dat", buffer.data(), 8), -1);
  EXPECT_EQ(buffer, "........");
}

TEST_F(FileServicesTest, LoadOpensReadOnlyFiles) {
  dir_.Write("ro.dat", "read only");
  // This replaces the whole permission set, so an ordinary user's open that also asked for write
  // access would fail.
  std::filesystem::permissions(dir_ / "ro.dat", std::filesystem::perms::owner_read);
  std::string buffer(9, '.');
  EXPECT_EQ(FileLoad("ro.dat", buffer.data(), 9), 9);
  EXPECT_EQ(buffer, "read only");
}

TEST_F(FileServicesTest, SaveReplacesTheWholeFile) {
  dir_.Write("_SETUP.DAT", std::string(10000, 'o'));
  const std::string block(8176, 'n');
  EXPECT_EQ(FileSave("_setup.dat", block.data(), 8176), 8176);
  EXPECT_EQ(dir_.Read("_SETUP.DAT"), block);  // no tail of the longer file
  EXPECT_EQ(FileSave("new.dat", "abc", 3), 3);
  EXPECT_EQ(dir_.Read("new.dat"), "abc");
}

TEST_F(FileServicesTest, FailedSaveLeavesTheOldFile) {
  // The unary plus turns each lambda into a plain function pointer, giving the braced list a
  // single element type.
  for (void (*arm)() : {+[] { plat::fs::InjectShortWrite(); }, +[] { plat::fs::InjectRenameFailure(); },
                        +[] { plat::fs::InjectDiskFull(); }}) {
    dir_.Write("save.dat", "old contents");
    arm();
    EXPECT_EQ(FileSave("save.dat", "new contents!", 13), -1);
    plat::fs::ClearFaults();
    EXPECT_EQ(dir_.Read("save.dat"), "old contents");
    // A single entry shows that the failed save left no partial or temporary file beside save.dat.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
  }
}

TEST_F(FileServicesTest, Delete) {
  dir_.Write("Maps/old.qvk", "x");
  EXPECT_TRUE(FileDelete("MAPS\\OLD.QVK"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Maps/old.qvk"));
  EXPECT_FALSE(FileDelete("MAPS\\OLD.QVK"));
}

}  // namespace
