// Packing rows into archives, listing archives and extracting them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/fault_injector.h"
#include "tools/qvz/core/archive_pack.h"
#include "tools/qvz/core/pack_document.h"
#include "tools/qvz/core/tests/qvz_test_support.h"
#include "w95_lib/archive/archive_writer.h"

namespace {

using qvztest::HeaderOf;
using qvztest::SlotOf;

// Runs a document against a recording interface, so messages, dialogs and row changes can be
// checked without a window. `ui` is declared before `doc` because members are constructed in that
// order and `doc` is given a reference to it.
class ArchiveCommandsTest : public qvztest::QvzFolderTest {
 protected:
  // Texts and Statuses return the rows in order, so the same index in both means the same row.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const FileRow& row : doc.Rows().rows()) out.push_back(row.text);
    return out;
  }
  std::vector<std::string> Statuses() const {
    std::vector<std::string> out;
    for (const FileRow& row : doc.Rows().rows()) out.push_back(row.status);
    return out;
  }

  qvztest::RecordingUi ui;
  PackDocument doc{ui};
};

TEST_F(ArchiveCommandsTest, ListsAnArchive) {
  Write("a.txt", "0123456789");
  Write("empty.dat", "");
  Write("abc.txt", "abcabcabcabc");
  ASSERT_TRUE(ArchiveAddCopy("L.QVC", "a.txt", 5));
  ASSERT_TRUE(ArchiveAddCopy("L.QVC", "empty.dat", 5));
  ASSERT_TRUE(ArchiveAddDbc("L.QVC", "abc.txt", 5));

  ASSERT_TRUE(doc.OpenByExtension("L.QVC"));
  EXPECT_EQ(doc.Mode(), DocMode::kArchiveListed);
  const std::string dashes(72, '-');
  // The three heading rows put the first member at index 3. The checksum column is hexadecimal:
  // the bytes of "0123456789" add up to 525, which is 20d. The ratio is the part saved, cut to a
  // whole number: 12 to 8 bytes gives 33%, and 22 to 18 in total gives 18%. Three members in an
  // archive made with 5 slots leave 2 empty.
  const std::vector<std::string> expected = {
      dashes,
      " file no     file name     original   compressed    ratio chksum method ",
      dashes,
      "       0           a.txt           10           10       0%    20d  Copy",
      // An empty member saved nothing: its ratio is 0.
      "       1       empty.dat            0            0       0%      0  Copy",
      "       2         abc.txt           12            8      33%    498  DBC",
      dashes,
      "       3 file(s)                 22           18      18%",
      "       2 of empty dir(s)",
      dashes,
  };
  EXPECT_EQ(Texts(), expected);
  // Listing rows do not count as file rows, and the last row reported as changed is the closing
  // dash row.
  EXPECT_TRUE(doc.Rows().FileRows().empty());
  EXPECT_EQ(ui.changed.back(), expected.size() - 1);
}

TEST_F(ArchiveCommandsTest, ListingEdgeCases) {
  // Only an empty member: the totals' ratio is 0 too.
  Write("empty.dat", "");
  // Zlib needs 8 bytes even for no input, so the member is larger than its source, and the ratio
  // still has to come out as 0 without dividing by the original size.
  ASSERT_TRUE(ArchiveAddZip("E.QVC", "empty.dat", 1));
  ASSERT_TRUE(doc.OpenByExtension("E.QVC"));
  EXPECT_EQ(Texts()[3], "       0       empty.dat            0            8       0%      0  ZIP");
  EXPECT_EQ(Texts()[5], "       1 file(s)                  0            8       0%");

  // The two failures differ: a file with the wrong contents gives a message, while a missing file
  // only returns false, so the message count stays at 1.
  Write("NOT.QVC", "plain text, not an archive");
  EXPECT_FALSE(doc.OpenByExtension("NOT.QVC"));
  EXPECT_EQ(doc.Mode(), DocMode::kPlain);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Not QVC file !"});
  EXPECT_TRUE(doc.Rows().empty());
  EXPECT_FALSE(doc.OpenByExtension("missing.qvc"));
  EXPECT_EQ(ui.messages.size(), 1u);
}

// Follows one list through three packs. The missing middle row makes the first fail as a whole,
// the second succeeds once the file exists, and the third appends to the result.
TEST_F(ArchiveCommandsTest, PacksRowsAndReportsEachOne) {
  Write("a.bin", "aaaa");
  Write("b.bin", qvztest::TextBytes(3000));
  doc.AppendFiles({"a.bin", "missing.bin", "b.bin"});
  doc.SetPath("P.QVC");
  doc.PackArchive(ARCHIVE_DBC);
  // The last two empty statuses belong to the dash and totals rows that the pack adds behind the
  // three files.
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"DBC OK", "Open Error !", "DBC OK", "", ""}));
  EXPECT_EQ(Texts()[3], std::string(56, '-'));
  EXPECT_EQ(Texts()[4], "Total 3 files, 1 errors");
  // The row's own failure comes first and the line for the whole archive follows it.
  EXPECT_EQ(doc.Failures(), (std::vector<std::string>{"missing.bin: Open Error ! (No such file or directory)",
                                                       "P.QVC: not written, 1 of the rows failed"}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "P.QVC"));
  EXPECT_EQ(doc.Path(), "P.QVC");

  // With every file there the archive is made; the dash and totals rows are
  // not packed.
  Write("missing.bin", "now here");
  doc.PackArchive(ARCHIVE_STORED);
  std::string archive = Read("P.QVC");
  // A capacity of 3 shows that the two summary rows of the first pack were not given slots.
  EXPECT_EQ(HeaderOf(archive).capacity, 3u);
  EXPECT_EQ(HeaderOf(archive).usedCount, 3u);
  EXPECT_EQ(SlotOf(archive, 1).method, ARCHIVE_STORED);
  EXPECT_EQ(doc.Rows()[1].status, "Copy OK");
  EXPECT_EQ(Texts().back(), "Total 3 files, 0 errors");

  // Append mode adds behind the members already there.
  doc.SetAppendMode(true);
  doc.PackArchiveZip();
  archive = Read("P.QVC");
  // The archive was full with 3 of 3 slots used, so appending 3 rows has to grow it to 6. Slot 5
  // is the last one added and carries the new method.
  EXPECT_EQ(HeaderOf(archive).usedCount, 6u);
  EXPECT_EQ(HeaderOf(archive).capacity, 6u);
  EXPECT_EQ(SlotOf(archive, 5).method, ARCHIVE_ZLIB);
  EXPECT_EQ(doc.Rows()[0].status, "ZIP OK");
}

// New mode builds beside the target: a row that fails, whether its write
// fails half-way or its file is missing, keeps the archive that was there
// and leaves no half-built file.
TEST_F(ArchiveCommandsTest, ANewPackThatCannotWriteARowKeepsTheOldArchive) {
  Write("a.bin", "aaaa");
  Write("b.bin", "bbbbbbbb");
  doc.AppendFiles({"a.bin", "b.bin"});
  doc.SetPath("P.QVC");
  doc.PackArchive(ARCHIVE_STORED);
  const std::string good = Read("P.QVC");
  ASSERT_EQ(HeaderOf(good).usedCount, 2u);

  {
    // The faults are confined to this block, so the checks after it read the folder normally.
    plat::fs::ScopedFaults faults;
    plat::fs::InjectShortWrite(3);  // inside the second row's add
    doc.PackArchive(ARCHIVE_ZLIB);
  }
  EXPECT_EQ(Read("P.QVC"), good);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "P.QVC.new"));
  const std::vector<std::string> failures = doc.Failures();
  ASSERT_FALSE(failures.empty());
  // The line about the archive comes last, behind that of the row that failed, so only the final
  // entry is searched.
  EXPECT_NE(failures.back().find("P.QVC: kept as it was"), std::string::npos) << failures.back();

  // A missing file: the archive stays whole, not cut to the rows there.
  std::filesystem::remove(dir_ / "b.bin");
  // The first row still packs each time and only the second fails, which is why one failed row is
  // enough to keep the old bytes. The comparison is repeated for each method against the same
  // saved copy.
  for (uint8_t method : {ARCHIVE_ZLIB, ARCHIVE_STORED, ARCHIVE_DBC}) {
    doc.PackArchive(method);
    EXPECT_EQ(Read("P.QVC"), good) << int{method};
    EXPECT_FALSE(std::filesystem::exists(dir_ / "P.QVC.new"));
    EXPECT_NE(doc.Failures().back().find("P.QVC: kept as it was, 1 of the rows failed"), std::string::npos)
        << doc.Failures().back();
  }
}

// An archive whose members are written as given, names included.
void WriteArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members) {
  // The names go straight into the archive and need no file on disk, which allows names no real
  // file could have. A failing ASSERT leaves only this helper, not the test that called it.
  for (const auto& [name, bytes] : members) {
    ASSERT_TRUE(ArchiveAddEntry(path, name, bytes.data(), static_cast<uint32_t>(bytes.size()), 10, ARCHIVE_STORED));
  }
}

// Members land beside the archive under their last name part, so arc\src\text.txt comes out as
// arc/text.txt. The sources stay in arc/src, so the checks cannot be reading them by mistake.
TEST_F(ArchiveCommandsTest, ExtractsEveryMethodIntoTheArchivesFolder) {
  const std::string text = qvztest::TextBytes(9000);
  const std::string noise = qvztest::RandomBytes(2000, 9);
  std::filesystem::create_directories(dir_ / "arc");
  Write("arc/src/text.txt", text);
  Write("arc/src/noise.bin", noise);
  Write("arc/src/empty", "");
  ASSERT_TRUE(ArchiveAddCopy("arc\\X.QVC", "arc\\src\\text.txt", 5));
  ASSERT_TRUE(ArchiveAddDbc("arc\\X.QVC", "arc\\src\\noise.bin", 5));
  ASSERT_TRUE(ArchiveAddZip("arc\\X.QVC", "arc\\src\\empty", 5));
  // The empty file is added a second time under the same name with another method. Both members
  // are extracted to one path and both count, hence the total of 4 files.
  ASSERT_TRUE(ArchiveAddDbc("arc\\X.QVC", "arc\\src\\empty", 5));
  // Two more under their own names.
  ASSERT_TRUE(ArchiveAddDbc("ext.qvc", "arc\\src\\text.txt", 2));
  ASSERT_TRUE(ArchiveAddZip("ext.qvc", "arc\\src\\noise.bin", 2));

  doc.ArchiveExtractAll("arc\\X.QVC");
  EXPECT_EQ(Read("arc/text.txt"), text);
  EXPECT_EQ(Read("arc/noise.bin"), noise);
  EXPECT_EQ(Read("arc/empty"), "");
  EXPECT_EQ(Texts()[1], "Extract arc\\X.QVC");
  EXPECT_EQ(Statuses()[3], "Extract OK");
  EXPECT_EQ(Texts().back(), "Total 4 files, 0 errors");
  EXPECT_TRUE(doc.Failures().empty());

  // This archive lies in the game folder itself, so its members are expected there and not in arc.
  doc.ArchiveExtractAll("ext.qvc");
  EXPECT_EQ(Read("text.txt"), text);
  EXPECT_EQ(Read("noise.bin"), noise);
}

struct RefusedCase {
  std::string name;
  const char* status;
};

// Extraction judges each member separately: a refused name or a damaged member is reported on its
// own row and does not stop the ones after it.
TEST_F(ArchiveCommandsTest, RefusesNamesThatLeaveTheFolderAndBadMembers) {
  // The sub folder is created beforehand, so sub\x.txt could be written if its name were accepted;
  // its absence later shows a refusal and not a missing folder.
  std::filesystem::create_directories(dir_ / "arc" / "sub");
  WriteArchive("arc\\R.QVC", {{"..\\..\\x.dll", "evil"},
                              {"sub\\x.txt", "in a sub-folder"},
                              {"/etc/passwd", "absolute"},
                              {"C:x.txt", "drive"},
                              {"..", "dots"},
                              {".", "dot"},
                              {"", "no name"},
                              {"good.txt", "fine"}});
  doc.ArchiveExtractAll("arc\\R.QVC");
  const std::vector<std::string> statuses = Statuses();
  // Members start at row 3, so the seven refused names fill rows 3 to 9 and good.txt is row 10.
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(statuses[3 + i], "Refused name !") << i;
  EXPECT_EQ(statuses[10], "Extract OK");
  EXPECT_EQ(Read("arc/good.txt"), "fine");
  EXPECT_FALSE(Exists("arc/sub/x.txt"));
  EXPECT_FALSE(Exists("x.dll"));
  EXPECT_EQ(Texts().back(), "Total 8 files, 7 errors");
  EXPECT_EQ(doc.Failures().size(), 7u);

  // A member whose bytes do not match its checksum is not written, nor is a
  // DBC member whose stream is broken.
  Write("bad.txt", "checked bytes");
  Write("dbc.txt", qvztest::TextBytes(1000));
  ASSERT_TRUE(ArchiveAddCopy("C.QVC", "bad.txt", 2));
  ASSERT_TRUE(ArchiveAddDbc("C.QVC", "dbc.txt", 2));
  // The sources are removed so that the later existence checks can only find files written by the
  // extraction.
  std::filesystem::remove(dir_ / "bad.txt");
  std::filesystem::remove(dir_ / "dbc.txt");
  std::string archive = Read("C.QVC");
  // Flipping one bit alters the stored bytes but not the recorded checksum. The second change hits
  // the DBC stream at its fourth byte; that may show up as a decoding error or a wrong checksum,
  // so the test below only requires that the status is not OK.
  archive[HeaderOf(archive).dataStart] ^= 1;
  archive[HeaderOf(archive).dataStart + SlotOf(archive, 1).offset + 3] ^= 0x40;
  testsupport::WriteFileBytes(dir_ / "C.QVC", archive);
  // Clears the earlier rows so that the first member is at index 3 again.
  doc.OnNewDocument();
  doc.ArchiveExtractAll("C.QVC");
  EXPECT_EQ(Statuses()[3], "Checksum Error !");
  EXPECT_NE(Statuses()[4], "Extract OK");
  EXPECT_FALSE(Exists("bad.txt"));
  EXPECT_FALSE(Exists("dbc.txt"));

  // Not an archive at all.
  doc.OnNewDocument();
  // The test never creates this file, so the open itself fails, and the error stands on the title
  // row at index 1.
  doc.ArchiveExtractAll("bad.qvc");
  EXPECT_EQ(Statuses()[1], "Open Error !");
}

// The listed archive must stay byte for byte the same, and each of the two pack commands gives its
// own message.
TEST_F(ArchiveCommandsTest, RefusesToPackListings) {
  Write("a.txt", "a");
  ASSERT_TRUE(ArchiveAddCopy("L.QVC", "a.txt", 1));
  ASSERT_TRUE(doc.OpenByExtension("L.QVC"));
  const std::string before = Read("L.QVC");
  doc.PackArchive(ARCHIVE_STORED);
  doc.PackSpriteBundle();
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Not Writeable data !", "Not Writeable data !"}));
  EXPECT_EQ(Read("L.QVC"), before);

  // An empty list packs nothing and says nothing.
  doc.OnNewDocument();
  // Drops the two refusals recorded above, so an empty list means the last pack stayed silent. The
  // empty `asked` shows that no Save dialog was opened either.
  ui.messages.clear();
  doc.PackArchive(ARCHIVE_STORED);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.asked.empty());
}

}  // namespace
