/*
 * Arms one fault at a time and checks how writes, renames, creations and whole-file replacement
 * fail: the result, errno and what is left on disk. Every test starts in a fresh fixture with its
 * own temporary folder. A short write or a failed rename fires once and is spent, while a full
 * disk goes on refusing until ClearFaults is called.
 */
#include "platform/fs/fault_injector.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "testsupport/temp_game_dir.h"

namespace plat::fs {
namespace {
namespace fsys = std::filesystem;

class FaultTest : public ::testing::Test {
 protected:
  ScopedFaults faults_;
  testsupport::TempGameDir dir_;
  const fsys::path& base() const { return dir_.path(); }

  int EntryCount(const char* folder) const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fsys::directory_iterator(dir_ / folder)) ++n;
    return n;
  }
};

TEST_F(FaultTest, ShortWriteStoresAPrefixAndFails) {
  File file = CreateFile(base(), "a.sav");
  ASSERT_TRUE(file);
  InjectShortWrite();
  errno = 0;
  EXPECT_FALSE(file.WriteAll("0123456789"));
  EXPECT_EQ(errno, EIO);
  // Half of the ten bytes reached the file, so a failed WriteAll can leave a prefix behind.
  EXPECT_EQ(file.Size(), 5);
  EXPECT_TRUE(file.WriteAll("abc"));  // fired once
}

TEST_F(FaultTest, ShortWriteHitsTheNthWrite) {
  InjectShortWrite(3);
  File file = CreateFile(base(), "a.sav");
  EXPECT_TRUE(file.WriteAll("aa"));
  EXPECT_TRUE(file.WriteAll("bb"));
  EXPECT_FALSE(file.WriteAll("cc"));
  EXPECT_TRUE(file.WriteAll("dd"));
  file.Close();
  // The third write stored one of its two bytes and the fourth went on right after it: aa, bb, c,
  // dd.
  EXPECT_EQ(dir_.Read("a.sav"), "aabbcdd");
}

TEST_F(FaultTest, RenameFailureChangesNothing) {
  dir_.Write("a.tmp", "new");
  dir_.Write("a.sav", "old");
  InjectRenameFailure();
  errno = 0;
  EXPECT_FALSE(Rename(base(), "a.tmp", "a.sav"));
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(dir_.Read("a.tmp"), "new");
  EXPECT_EQ(dir_.Read("a.sav"), "old");
  EXPECT_TRUE(Rename(base(), "a.tmp", "a.sav"));
}

TEST_F(FaultTest, FullDiskRefusesWritesAndCreationsUntilCleared) {
  // Opened before the disk fills, because creating is refused afterwards and the first operation
  // needs an open handle.
  File file = CreateFile(base(), "a.sav");
  ASSERT_TRUE(file);
  InjectDiskFull();
  const std::function<bool()> operations[] = {
      [&] { return file.WriteAll("x"); },
      [&] { return static_cast<bool>(CreateFile(base(), "b.sav")); },
      [&] { return MakeDirectoryPath(base(), "Save\\Slot"); },
      [&] { return WriteWholeFile(base(), "c.sav", "x"); },
      [&] { return CreateTempBeside(base(), "a.sav").has_value(); },
  };
  for (const auto& operation : operations) {
    errno = 0;
    EXPECT_FALSE(operation());
    EXPECT_EQ(errno, ENOSPC);
  }
  EXPECT_EQ(file.Size(), 0);
  // Only a.sav, made before the disk filled, is there: the refused calls left no file, folder or
  // temporary file.
  EXPECT_EQ(EntryCount(""), 1);

  ClearFaults();
  EXPECT_TRUE(file.WriteAll("x"));
  EXPECT_TRUE(MakeDirectoryPath(base(), "Save\\Slot"));
}

TEST_F(FaultTest, DiskFillsUpAtTheNthOperation) {
  // Creating a.sav is operation 1 and passes. Creating b.sav is operation 2 and fails, and the
  // disk stays full for the folder after it.
  InjectDiskFull(2);
  EXPECT_TRUE(WriteWholeFile(base(), "a.sav", ""));  // creating counts, an empty write not
  EXPECT_FALSE(WriteWholeFile(base(), "b.sav", ""));
  EXPECT_FALSE(MakeDirectoryPath(base(), "Save"));
  // An existing folder takes no space.
  EXPECT_TRUE(MakeDirectoryPath(base(), ""));
}

TEST_F(FaultTest, ReplaceFileKeepsTheOldFileWhenAnyStepFails) {
  struct Case {
    const char* fault;
    std::function<void()> arm;
    int error;
  };
  // With InjectDiskFull(2) creating the temporary file is operation 1 and passes, so its write
  // fails; with InjectDiskFull() the creation itself fails.
  const Case cases[] = {
      {"short write", [] { InjectShortWrite(); }, EIO},
      {"failed rename", [] { InjectRenameFailure(); }, EIO},
      {"full disk while writing", [] { InjectDiskFull(2); }, ENOSPC},
      {"full disk", [] { InjectDiskFull(); }, ENOSPC},
  };
  dir_.Write("Save/_Vk7_00.sav", "old game");
  for (const Case& c : cases) {
    c.arm();
    errno = 0;
    EXPECT_FALSE(ReplaceFile(base(), "Save\\_Vk7_00.sav", "new game")) << c.fault;
    EXPECT_EQ(errno, c.error) << c.fault;
    // A full disk would otherwise last into whatever follows.
    ClearFaults();
    EXPECT_EQ(dir_.Read("Save/_Vk7_00.sav"), "old game") << c.fault;
    EXPECT_EQ(EntryCount("Save"), 1) << c.fault;  // no temporary file left
  }
}

}  // namespace
}  // namespace plat::fs
