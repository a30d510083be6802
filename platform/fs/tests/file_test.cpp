/*
 * Drives the file handle and the whole-file and folder operations with backslashed names in
 * varying case, and checks the outcome on disk through slash-separated UTF-8 paths. Each test gets
 * a new temporary folder and plants its own files there before calling the operation. Several
 * tests set errno to 0 before a call whose error they compare, so that a value left by an earlier
 * call cannot pass for the expected one.
 */
#include "platform/fs/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/file_ops.h"
#include "testsupport/temp_game_dir.h"

namespace plat::fs {
namespace {
namespace fsys = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  testsupport::TempGameDir dir_;
  const fsys::path& base() const { return dir_.path(); }

  // The names come in the byte order ListDirectory sorts them in, so tests can compare them with a
  // fixed list. A failed listing gives an empty list, just as an empty folder does.
  std::vector<std::string> Names(std::string_view folder = "") const {
    std::vector<std::string> names;
    const auto entries = ListDirectory(base(), folder);
    if (entries) {
      for (const DirEntry& e : *entries) names.push_back(e.name);
    }
    return names;
  }
};

TEST_F(FileTest, WholeFilesGoAndComeBackByTheirWindowsNames) {
  dir_.Write("Save/keep.txt", "");
  // The length 3 is passed because a plain literal would end at the NUL byte, and the contents
  // must survive one. "SAVE" has to find the "Save" folder made above.
  ASSERT_TRUE(WriteWholeFile(base(), "SAVE\\_Vk7_00.sav", std::string("a\0b", 3)));
  EXPECT_EQ(dir_.Read("Save/_Vk7_00.sav"), std::string("a\0b", 3));
  EXPECT_EQ(ReadWholeFile(base(), "save\\_VK7_00.SAV"), std::string("a\0b", 3));
  EXPECT_EQ(FileSize(base(), "Save\\_vk7_00.sav"), 3);
}

TEST_F(FileTest, CreatingAnExistingNameInAnotherCaseRewritesThatFile) {
  dir_.Write("Vk7_19.qvc", "old contents");
  ASSERT_TRUE(WriteWholeFile(base(), "VK7_19.QVC", "new"));
  // One entry under its old spelling shows that the existing file was rewritten and no second one
  // was made beside it.
  EXPECT_EQ(Names(), std::vector<std::string>{"Vk7_19.qvc"});
  EXPECT_EQ(dir_.Read("Vk7_19.qvc"), "new");
}

TEST_F(FileTest, CreatingANewFileNeverReplacesOne) {
  dir_.Write("00000000.jpg", "kept");
  // The second spelling is not on disk as such. It is refused only because the name is first
  // resolved to the existing file whatever its case.
  for (const char* name : {"00000000.jpg", "00000000.JPG"}) {
    errno = 0;
    EXPECT_FALSE(CreateNewFile(base(), name)) << name;
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_EQ(dir_.Read("00000000.jpg"), "kept");
  File made = CreateNewFile(base(), "00000001.jpg");
  ASSERT_TRUE(made);
  EXPECT_TRUE(made.WriteAll("new"));
}

TEST_F(FileTest, CreatingNeedsTheFolder) {
  errno = 0;
  // Resolving for creation accepts missing folders and returns a path, so the refusal comes from
  // creating the file; making folders is left to MakeDirectoryPath.
  EXPECT_FALSE(CreateFile(base(), "Replays\\a.ply"));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileTest, HandleReadsWritesSeeksAndTruncates) {
  File file = CreateFile(base(), "data.bin");
  ASSERT_TRUE(file);
  ASSERT_TRUE(file.WriteAll("0123456789"));
  EXPECT_EQ(file.Size(), 10);
  EXPECT_EQ(file.Tell(), 10);

  char buffer[4] = {};
  EXPECT_EQ(file.ReadAt(6, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  // Only bytes 8 and 9 are left, so reading at the end gives a short count, not a failure.
  EXPECT_EQ(file.ReadAt(8, buffer, 4), 2);
  EXPECT_EQ(file.Tell(), 10);  // ReadAt leaves the position

  ASSERT_TRUE(file.Seek(3));
  // Takes bytes 3 and 4 and moves the position to 5, which is where ReadAll goes on from.
  EXPECT_TRUE(file.ReadExact(buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "34");
  EXPECT_EQ(file.ReadAll(), "56789");
  EXPECT_FALSE(file.ReadExact(buffer, 1));  // at the end

  // The position is still at 10, beyond the four bytes that remain, so the test has to seek back
  // before it can read them.
  ASSERT_TRUE(file.Truncate(4));
  ASSERT_TRUE(file.Seek(0));
  EXPECT_EQ(file.ReadAll(), "0123");
  EXPECT_TRUE(file.Sync());
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file);
  EXPECT_FALSE(file.WriteAll("x"));
  EXPECT_EQ(errno, EBADF);
}

TEST_F(FileTest, ReadWriteOpenKeepsContents) {
  dir_.Write("a.qvc", "abcdef");
  File file = OpenReadWrite(base(), "A.QVC");
  ASSERT_TRUE(file);
  // The old contents are six bytes long, so writing at 6 adds to them without overwriting any.
  ASSERT_TRUE(file.Seek(6));
  ASSERT_TRUE(file.WriteAll("gh"));
  file.Close();
  EXPECT_EQ(dir_.Read("a.qvc"), "abcdefgh");
}

TEST_F(FileTest, OpeningAFolderOrAMissingFileFails) {
  dir_.Write("Maps/a.qvk", "x");
  struct Case {
    const char* name;
    int error;
  };
  // The last name goes through a file as if it were a folder. Listing a.qvk to look for "x" fails
  // with ENOTDIR, which is kept apart from a plain missing entry.
  for (const Case c : {Case{"Maps", EISDIR}, Case{"Maps\\b.qvk", ENOENT}, Case{"Maps\\a.qvk\\x", ENOTDIR}}) {
    errno = 0;
    EXPECT_FALSE(OpenRead(base(), c.name)) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
  }
  EXPECT_EQ(FileSize(base(), "Maps"), -1);
  EXPECT_EQ(FileSize(base(), "nothing"), -1);
}

TEST_F(FileTest, ExistsAndIsFolder) {
  dir_.Write("Maps/a.qvk", "x");
  EXPECT_TRUE(Exists(base(), "MAPS\\A.QVK"));
  EXPECT_TRUE(Exists(base(), "maps"));
  EXPECT_FALSE(Exists(base(), "Maps\\b.qvk"));
  EXPECT_TRUE(IsFolder(base(), "MAPS"));
  EXPECT_FALSE(IsFolder(base(), "Maps\\a.qvk"));
  // An empty name has no components, so it resolves to the base itself.
  EXPECT_TRUE(IsFolder(base(), ""));
}

TEST_F(FileTest, RemoveTakesFilesOnly) {
  dir_.Write("Icons/Guild001.bmp", "x");
  EXPECT_TRUE(Remove(base(), "ICONS\\GUILD001.BMP"));
  EXPECT_FALSE(fsys::exists(dir_ / "Icons/Guild001.bmp"));
  // The file is already gone, so a second removal reports failure.
  EXPECT_FALSE(Remove(base(), "Icons\\Guild001.bmp"));
  EXPECT_FALSE(Remove(base(), "Icons"));
  EXPECT_TRUE(fsys::is_directory(dir_ / "Icons"));
}

TEST_F(FileTest, RenameReplacesTheTargetWhateverItsCase) {
  dir_.Write("Save/new.tmp", "new");
  dir_.Write("Save/_vk7_00.sav", "old");
  ASSERT_TRUE(Rename(base(), "Save\\new.tmp", "SAVE\\_VK7_00.SAV"));
  // The target resolves to the entry already there, so the new contents end up under the old
  // spelling "_vk7_00.sav".
  EXPECT_EQ(Names("Save"), std::vector<std::string>{"_vk7_00.sav"});
  EXPECT_EQ(dir_.Read("Save/_vk7_00.sav"), "new");
}

TEST_F(FileTest, RenameCanChangeOnlyTheCase) {
  dir_.Write("readme.txt", "x");
  // Resolved as for creation, "README.TXT" finds readme.txt itself, and renaming a file to its own
  // name would change nothing. The new spelling has to win here, unlike when another file is
  // replaced.
  ASSERT_TRUE(Rename(base(), "readme.txt", "README.TXT"));
  EXPECT_EQ(Names(), std::vector<std::string>{"README.TXT"});
}

TEST_F(FileTest, MakeDirectoryPathReusesFoldersInAnyCase) {
  dir_.Write("Save/keep", "");
  ASSERT_TRUE(MakeDirectoryPath(base(), "SAVE\\Slot\\Deep"));
  // Reuses all three folders and adds only "More". The trailing separator yields an empty
  // component, which local names drop.
  ASSERT_TRUE(MakeDirectoryPath(base(), "save\\SLOT\\deep\\More\\"));
  ASSERT_TRUE(MakeDirectoryPath(base(), "Maps\\DownLoad"));
  ASSERT_TRUE(MakeDirectoryPath(base(), "MAPS\\DOWNLOAD"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Maps", "Save"}));
  // "Slot" comes before "keep" because the order is by bytes, where capitals precede small
  // letters.
  EXPECT_EQ(Names("Save"), (std::vector<std::string>{"Slot", "keep"}));
  EXPECT_TRUE(fsys::is_directory(dir_ / "Save/Slot/Deep/More"));
  EXPECT_TRUE(fsys::is_directory(dir_ / "Maps/DownLoad"));

  errno = 0;
  EXPECT_FALSE(MakeDirectoryPath(base(), "Save\\keep"));  // a file
  EXPECT_EQ(errno, ENOTDIR);
}

TEST_F(FileTest, OutsideNamesCannotCreateOutsideTheFolder) {
  testsupport::TempGameDir elsewhere;
  dir_.Write("Maps/DownLoad/a.qvk", "x");
  const fsys::path downloads = dir_ / "Maps/DownLoad";
  fsys::create_directory_symlink(elsewhere.path(), downloads / "out");
  // The target does not exist, so creating a file through this link would make planted.dll in the
  // other folder.
  fsys::create_symlink(elsewhere / "planted.dll", downloads / "map.qvk");

  EXPECT_FALSE(CreateFile(downloads, "..\\..\\x.dll", Origin::kOutside));
  EXPECT_FALSE(CreateFile(downloads, "out\\x.dll", Origin::kOutside));
  // Matches the link map.qvk by case, so the link check has to work on the resolved entry and not
  // on the name as given.
  EXPECT_FALSE(CreateFile(downloads, "MAP.QVK", Origin::kOutside));
  EXPECT_FALSE(MakeDirectoryPath(downloads, "out\\sub", Origin::kOutside));
  EXPECT_FALSE(Rename(downloads, "a.qvk", "out\\a.qvk", Origin::kOutside));
  // The false results alone would not show that nothing was created before the refusal; the empty
  // folder does.
  EXPECT_TRUE(fsys::is_empty(elsewhere.path()));
  EXPECT_TRUE(WriteWholeFile(downloads, "B.QVK", "b", Origin::kOutside));
  EXPECT_EQ(dir_.Read("Maps/DownLoad/B.QVK"), "b");
}

TEST_F(FileTest, ListDirectoryGivesCp949NamesSortedWithKinds) {
  dir_.Write("Maps/\xEA\xB0\x80.qvk", "12345");  // U+AC00, CP949 B0 A1
  dir_.Write("Maps/b.qvk", "1");
  dir_.Write("Maps/DownLoad/x", "");
  dir_.Write("Maps/\xF0\x9F\x98\x80.qvk", "");  // no CP949 form
  const auto entries = ListDirectory(base(), "maps");
  ASSERT_TRUE(entries.has_value());
  // Four entries were made, but the one without a CP949 form is left out.
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].name, "DownLoad");
  EXPECT_TRUE((*entries)[0].is_folder);
  EXPECT_EQ((*entries)[1].name, "b.qvk");
  EXPECT_EQ((*entries)[1].size, 1);
  // Sorted by its CP949 bytes: 0xB0 comes after 'b' (0x62), which comes after 'D' (0x44).
  EXPECT_EQ((*entries)[2].name, "\xB0\xA1.qvk");
  EXPECT_FALSE((*entries)[2].is_folder);
  EXPECT_EQ((*entries)[2].size, 5);
  EXPECT_FALSE(ListDirectory(base(), "Maps\\b.qvk").has_value());
}

TEST_F(FileTest, ReplaceFileLeavesOnlyTheNewContents) {
  dir_.Write("Save/_Vk7_00.sav", "old");
  ASSERT_TRUE(ReplaceFile(base(), "save\\_VK7_00.SAV", "new"));
  // A temporary file left beside the target would show up here as a second name.
  EXPECT_EQ(Names("Save"), std::vector<std::string>{"_Vk7_00.sav"});
  EXPECT_EQ(dir_.Read("Save/_Vk7_00.sav"), "new");
  // Replacing also works when there is no old file to replace.
  ASSERT_TRUE(ReplaceFile(base(), "Save\\fresh.sav", "f"));
  EXPECT_EQ(dir_.Read("Save/fresh.sav"), "f");
}

TEST_F(FileTest, TempFilesAreUniqueAndBesideTheirTarget) {
  dir_.Write("Maps/a.qvk", "");
  auto first = CreateTempBeside(base(), "MAPS\\a.qvk");
  auto second = CreateTempBeside(base(), "MAPS\\a.qvk");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->name, second->name);
  // The file lies in the folder as spelt on disk, while its name keeps the folder part as the
  // caller gave it, so that the name can be passed back to Remove as below.
  EXPECT_EQ(first->file.disk_path().parent_path(), dir_ / "Maps");
  EXPECT_EQ(FolderPart(first->name), "MAPS\\");
  EXPECT_TRUE(Remove(base(), first->name));
  EXPECT_TRUE(Remove(base(), second->name));
}

TEST_F(FileTest, HandlesMoveAndCloseOnce) {
  File a = CreateFile(base(), "a");
  ASSERT_TRUE(a);
  File b = std::move(a);
  EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): moved-from handles are closed
  EXPECT_TRUE(b.WriteAll("x"));
  // Assigning an empty handle over an open one leaves it closed, and what was written stays in the
  // file.
  b = File();
  EXPECT_FALSE(b);
  EXPECT_EQ(dir_.Read("a"), "x");
}

}  // namespace
}  // namespace plat::fs
