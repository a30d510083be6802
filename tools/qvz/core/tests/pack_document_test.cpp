// The document's own rules: opening by extension, pack targets, saving the
// list, and a pack list run from start to end as a user would write one.
#include "tools/qvz/core/pack_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/qvz/core/dbc_coder.h"
#include "tools/qvz/core/dbc_decoder.h"
#include "tools/qvz/core/tests/qvz_test_support.h"
#include "w95_lib/archive/archive_reader.h"

namespace {

using qvztest::HeaderOf;
using qvztest::SlotOf;
using qvztest::StoredBytesOf;

class PackDocumentTest : public qvztest::QvzFolderTest {
 protected:
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const FileRow& row : doc.Rows().rows()) out.push_back(row.text);
    return out;
  }

  qvztest::RecordingUi ui;
  PackDocument doc{ui};
};

struct ExtensionCase {
  const char* path;
  const char* extension;
};

TEST(PathExtensionTest, TakesTheRealExtension) {
  const ExtensionCase cases[] = {
      {"list.qvl", ".qvl"},       {"LIST.QVL", ".qvl"},        {"walk.qvl.bak", ".bak"}, {"a.QvC", ".qvc"},
      {"dir.qvl\\file", ""},      {"dir.qvl/file.qvz", ".qvz"}, {"noext", ""},           {"C:x.qvs", ".qvs"},
      {"\xB0\xA1.QVZ", ".qvz"},
  };
  for (const ExtensionCase& c : cases) EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
}

TEST_F(PackDocumentTest, OpensByTheRealExtensionAndKeepsThePathAsGiven) {
  Write("Lists/walk.qvl.bak", "a.bin\r\n");
  EXPECT_FALSE(doc.OpenByExtension("Lists\\walk.qvl.bak"));
  EXPECT_EQ(doc.Mode(), DocMode::kPlain);

  Write("Lists/Mixed.QvL", "a.bin\r\n");
  ASSERT_TRUE(doc.OpenByExtension("Lists\\Mixed.QvL"));
  EXPECT_EQ(doc.Mode(), DocMode::kPackList);
  // The path is neither upper- nor lower-cased.
  EXPECT_EQ(doc.Path(), "Lists\\Mixed.QvL");
  EXPECT_TRUE(doc.RunPackScript());
  EXPECT_EQ(Texts(), std::vector<std::string>{"a.bin"});
}

TEST_F(PackDocumentTest, NeverPacksIntoAPackList) {
  const std::string list = "a.bin\r\n";
  Write("a.bin", "aaaa");
  Write("list.qvl", list);
  ASSERT_TRUE(doc.OpenByExtension("list.qvl"));
  doc.RunPackScript();
  // The list names no output: the pack command asks, and Cancel stops it.
  doc.PackArchive(ARCHIVE_STORED);
  EXPECT_EQ(ui.asked, std::vector<PackTarget>{PackTarget::kArchive});
  EXPECT_EQ(Read("list.qvl"), list);
  ui.target = "chosen.qvc";
  doc.PackArchive(ARCHIVE_STORED);
  EXPECT_EQ(HeaderOf(Read("chosen.qvc")).usedCount, 1u);
  EXPECT_EQ(Read("list.qvl"), list);
  // PackArchive leaves the document's path alone; a bundle takes it.
  EXPECT_EQ(doc.Path(), "list.qvl");
  ui.target = "chosen.qvz";
  doc.SetAppendMode(true);  // a.bin is no sprite: appended, it is left out of a bundle still made
  doc.PackSpriteBundle();
  doc.SetAppendMode(false);
  EXPECT_EQ(doc.Path(), "chosen.qvz");
  EXPECT_EQ(ui.asked.back(), PackTarget::kSpriteBundle);
  // ... and the next archive pack targets the bundle's path without asking.
  const size_t asked = ui.asked.size();
  doc.PackArchive(ARCHIVE_STORED);
  EXPECT_EQ(ui.asked.size(), asked);
  EXPECT_EQ(Read("chosen.qvz").substr(0, 4), std::string("QVC\x1A"));
}

TEST_F(PackDocumentTest, SavesTheFileRowsAsAPackList) {
  doc.AppendFiles({"one.bin", "two words.bin"});
  doc.AppendNote("------");
  doc.AppendFiles({"C:\\abs\\three.bin"});
  ASSERT_TRUE(doc.SaveList("saved.qvl"));
  EXPECT_EQ(Read("saved.qvl"), "one.bin\r\ntwo words.bin\r\nC:\\abs\\three.bin\r\n");
  EXPECT_EQ(doc.Path(), "saved.qvl");
  // Read back, it gives the same rows.
  PackDocument again(ui);
  ASSERT_TRUE(again.OpenByExtension("saved.qvl"));
  again.RunPackScript();
  ASSERT_EQ(again.Rows().size(), 3u);
  EXPECT_EQ(again.Rows()[1].text, "two words.bin");
}

TEST_F(PackDocumentTest, NewDocumentKeepsTheAppendMode) {
  doc.SetAppendMode(true);
  doc.AppendFiles({"x"});
  doc.SetPath("x.qvc");
  doc.OnNewDocument();
  EXPECT_TRUE(doc.AppendMode());
  EXPECT_TRUE(doc.Rows().empty());
  EXPECT_EQ(doc.Path(), "");
}

// A pack list as a new user writes one: an empty, an incompressible and a
// text file, stored, coded and compressed, packed at once; then the archive
// opened in the packer, and a second list adding to it.
TEST_F(PackDocumentTest, PackListRunFromStartToEnd) {
  const std::string noise = qvztest::RandomBytes(1500, 77);
  const std::string text = qvztest::TextBytes(6000);
  Write("data/empty.dat", "");
  Write("data/noise.bin", noise);
  Write("data/readme.txt", text);
  Write("build.qvl",
        "; game data\r\n"
        "/qvc out\\GAME.QVC /new\r\n"
        "data\\empty.dat\r\n"
        "data\\noise.bin\r\n"
        "data\\readme.txt\r\n"
        "/dbc /wrtnow\r\n");
  std::filesystem::create_directories(dir_ / "out");
  ASSERT_TRUE(doc.OpenByExtension("build.qvl"));
  ASSERT_TRUE(doc.RunPackScript());
  EXPECT_TRUE(doc.Failures().empty());

  const std::string archive = Read("out/GAME.QVC");
  const std::string dbcNoise = DbcEncode({reinterpret_cast<const uint8_t*>(noise.data()), noise.size()});
  const std::string dbcText = DbcEncode({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  ASSERT_EQ(archive.size(), 32 + 3 * 32 + dbcNoise.size() + dbcText.size());
  EXPECT_EQ(archive.substr(0, 16), std::string("QVC\x1A\x03\0\0\0\x03\0\0\0\x80\0\0\0", 16));
  EXPECT_EQ(archive.substr(16, 16), std::string(16, '\0'));
  // Names: "empty.dat" (14 characters with the folder) and the others cut.
  EXPECT_EQ(archive.substr(32, 12), std::string("empty.dat\0\0\0", 12));
  EXPECT_EQ(archive.substr(64, 12), std::string("noise.bin\0\0\0", 12));
  EXPECT_EQ(archive.substr(96, 12), std::string("readme.txt\0\0", 12));
  const uint32_t offsets[] = {0, 0, static_cast<uint32_t>(dbcNoise.size())};
  const uint32_t originals[] = {0, 1500, 6000};
  const uint32_t storeds[] = {0, static_cast<uint32_t>(dbcNoise.size()), static_cast<uint32_t>(dbcText.size())};
  const uint16_t sums[] = {0, ArchiveChecksum(noise.data(), noise.size()), ArchiveChecksum(text.data(), text.size())};
  for (uint32_t i = 0; i < 3; ++i) {
    const ArchiveEntry slot = SlotOf(archive, i);
    EXPECT_EQ(slot.offset, offsets[i]);
    EXPECT_EQ(slot.unpackedSize, originals[i]);
    EXPECT_EQ(slot.storedSize, storeds[i]);
    EXPECT_EQ(slot.checksum, sums[i]);
    EXPECT_EQ(slot.method, ARCHIVE_DBC);
    EXPECT_EQ(archive.substr(32 + i * 32 + 27, 5), std::string(5, '\0'));
  }
  // Incompressible data grows by an eighth under the coder; text shrinks.
  EXPECT_GT(dbcNoise.size(), noise.size());
  EXPECT_LT(dbcText.size(), text.size() / 2);
  // The coded members decode to the files.
  std::string decoded(6000, '\0');
  const std::string storedText = StoredBytesOf(archive, 2);
  ASSERT_TRUE(DbcDecode({reinterpret_cast<const uint8_t*>(storedText.data()), storedText.size()},
                        {reinterpret_cast<uint8_t*>(decoded.data()), decoded.size()}));
  EXPECT_EQ(decoded, text);
  EXPECT_EQ(doc.Path(), "out\\GAME.QVC");
  EXPECT_EQ(doc.Rows()[2].status, "DBC OK");

  // Opened in the packer.
  ASSERT_TRUE(doc.OpenByExtension("out\\GAME.QVC"));
  const std::vector<std::string> listing = Texts();
  ASSERT_EQ(listing.size(), 10u);
  EXPECT_EQ(listing[3], "       0       empty.dat            0            0       0%      0  DBC");
  EXPECT_EQ(listing[4].substr(0, 37), "       1       noise.bin         1500");
  EXPECT_EQ(listing[4].substr(listing[4].size() - 5), "  DBC");
  EXPECT_EQ(listing[8], "       0 of empty dir(s)");

  // A second list adds zlib members to it, growing it by its row count.
  Write("more.qvl", "/zip out\\GAME.QVC /add\r\ndata\\readme.txt\r\ndata\\noise.bin\r\n/wrtnow\r\n");
  ASSERT_TRUE(doc.OpenByExtension("more.qvl"));
  ASSERT_TRUE(doc.RunPackScript());
  const std::string grown = Read("out/GAME.QVC");
  EXPECT_EQ(HeaderOf(grown).capacity, 5u);
  EXPECT_EQ(HeaderOf(grown).usedCount, 5u);
  EXPECT_EQ(HeaderOf(grown).dataStart, 192u);
  EXPECT_EQ(grown.substr(192, dbcNoise.size() + dbcText.size()), archive.substr(128));
  ArchiveReader reader;
  std::unique_ptr<uint8_t[]> member = reader.LoadEntryAlloc("out\\GAME.QVC", 4, 0);
  ASSERT_TRUE(member);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(member.get()), noise.size()), noise);
  EXPECT_EQ(SlotOf(grown, 3).method, ARCHIVE_ZLIB);
}

TEST_F(PackDocumentTest, FailedRowsAreRecorded) {
  Write("a.bin", "a");
  Write("list.qvl", "/qvc o.qvc\r\na.bin\r\ngone.bin\r\n/wrtnow\r\n/bogus\r\n");
  ASSERT_TRUE(doc.OpenByExtension("list.qvl"));
  doc.RunPackScript();
  EXPECT_EQ(doc.Failures(), (std::vector<std::string>{"list.qvl:3: gone.bin: Open Error ! (No such file or directory)",
                                                       "list.qvl:4: o.qvc: not written, 1 of the rows failed",
                                                       "list.qvl:5: Script Error line - '/bogus' (unknown command '/bogus')"}));
  EXPECT_FALSE(Exists("o.qvc"));
}

}  // namespace
