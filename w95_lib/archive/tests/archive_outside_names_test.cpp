// Names from outside the program (a peer's map name, a downloaded map, a
// replay) given to the archive reader, writer and extraction in their
// confined form never reach a file outside the game folder, though the local
// form of the same name does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/archive/tests/archive_bytes.h"
#include "w95_lib/services/game_folder.h"

namespace {

using plat::fs::Origin;

// The game folder lies inside a folder that also holds an archive and a
// plain file: those are outside the game folder.
class ArchiveOutsideNames : public ::testing::Test {
 protected:
  ArchiveOutsideNames() : folder_(outer_ / "game") {
    outer_.Write("game/Maps/DownLoad/in.qvc", archive_test::BuildArchive(2, {{"IN", ARCHIVE_STORED, "inside"}}));
    outer_.Write("out.qvc", archive_test::BuildArchive(2, {{"OUT", ARCHIVE_STORED, "outside"}}));
    outer_.Write("out.dat", "outside file");
  }
  ~ArchiveOutsideNames() override {
    ArchiveWriterClose();
    ArchiveClose();
  }

  // What lies outside the game folder, to see that nothing changed there.
  std::string Outside() const { return outer_.Read("out.qvc") + "|" + outer_.Read("out.dat"); }

  testsupport::TempGameDir outer_;
  ScopedGameFolder folder_;
};

TEST_F(ArchiveOutsideNames, DotDotAbsoluteAndDriveNamesAreRefused) {
  struct Case {
    const char* what;
    std::string archive;  // names out.qvc
    std::string file;     // names out.dat, or a new file beside it
    bool localReaches;    // the local form of the archive name opens out.qvc
  };
  const std::string outer = outer_.path().string();
  const Case cases[] = {
      {"..", "..\\out.qvc", "..\\out.dat", true},
      {".. inside a longer name", "Maps\\..\\..\\out.qvc", "Maps\\DownLoad\\..\\..\\..\\out.dat", true},
      {"absolute", outer + "/out.qvc", outer + "/out.dat", true},
      {"drive", "C:\\out.qvc", "C:\\out.dat", false},
  };
  const std::string inside = "Maps\\DownLoad\\in.qvc";
  const std::string before = Outside();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ArchiveEntrySize(c.archive, 0) == 7, c.localReaches) << "the local form";

    EXPECT_FALSE(ArchiveLoadEntry(c.archive, 0, Origin::kOutside));
    EXPECT_EQ(ArchiveEntrySize(c.archive, 0, Origin::kOutside), -1);
    EXPECT_EQ(ArchiveLoadEntryAlloc(c.archive, 0, 1, Origin::kOutside), nullptr);
    EXPECT_FALSE(ArchiveAddEntry(c.archive, "NEW", "x", 1, 20, ARCHIVE_STORED, Origin::kOutside));
    EXPECT_FALSE(ArchiveAddFromArchive(c.archive, inside, 0, ARCHIVE_STORED, Origin::kOutside));
    EXPECT_FALSE(ArchiveAddFromArchive(inside, c.archive, 0, ARCHIVE_STORED, Origin::kOutside));
    EXPECT_FALSE(ArchiveAddFile(inside, c.file, ARCHIVE_STORED, Origin::kOutside));
    EXPECT_FALSE(ArchiveExtractEntry(inside, 0, c.file, Origin::kOutside));
    EXPECT_FALSE(ArchiveExtractEntry(inside, 0, c.file + ".new", Origin::kOutside));
    EXPECT_EQ(Outside(), before);
    EXPECT_FALSE(std::filesystem::exists(outer_ / "out.dat.new"));
  }

  // Names inside the game folder work in the confined form.
  EXPECT_EQ(ArchiveEntrySize(inside, 0, Origin::kOutside), 6);
  EXPECT_TRUE(ArchiveAddEntry(inside, "NEW", "x", 1, 20, ARCHIVE_STORED, Origin::kOutside));
  EXPECT_TRUE(ArchiveExtractEntry(inside, 1, "Maps\\DownLoad\\new.dat", Origin::kOutside));
  EXPECT_EQ(outer_.Read("game/Maps/DownLoad/new.dat"), "x");
}

}  // namespace
