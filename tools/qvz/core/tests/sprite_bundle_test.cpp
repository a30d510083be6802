// Sprite bundles: packing rows into a ".qvz" and listing ".qvz" and ".qvs".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/fault_injector.h"
#include "tools/qvz/core/pack_document.h"
#include "tools/qvz/core/sprite_bundle_format.h"
#include "tools/qvz/core/tests/qvz_test_support.h"
#include "w95_lib/sprite_format/sprite_header.h"

namespace {

// A sprite file: its header, then `data` (its data size).
std::string SpriteFile(int32_t width, int32_t height, int32_t palette, const std::string& data) {
  // The offsets are half the width, cut towards zero: width 11 gives -5 and 5. The seventh field
  // is the size of the data that follows, which a bundle slot uses differently.
  SpriteHeader header{width, height, -width / 2, -height, width / 2, -height, static_cast<int32_t>(data.size()),
                      palette};
  std::string out;
  plat::AppendRecord(out, header);
  return out + data;
}

SpriteBundleHeader BundleHeaderOf(const std::string& bundle) {
  return plat::LoadRecordAt<SpriteBundleHeader>(bundle.data());
}
SpriteHeader BundleSlotOf(const std::string& bundle, uint32_t i) {
  // Slots of 32 bytes follow the 32-byte bundle header, so slot 2 starts at byte 96.
  return plat::LoadRecordAt<SpriteHeader>(bundle.data() + 32 + i * 32);
}

class SpriteBundleTest : public qvztest::QvzFolderTest {
 protected:
  // Each value depends on i, so a slot or data run in the wrong place shows up: s0 is 10 by 20
  // with "aaaaa", s2 is 12 by 22 with seven times "c".
  void WriteSprites(int count, int first = 0) {
    for (int i = first; i < first + count; ++i) {
      Write("s" + std::to_string(i) + ".spz", SpriteFile(10 + i, 20 + i, i, std::string(5 + i, static_cast<char>('a' + i))));
    }
  }
  void Pack(std::vector<std::string> rows, bool append) {
    // Starting from a new document keeps the rows of an earlier Pack out of this one.
    doc.OnNewDocument();
    doc.AppendFiles(rows);
    doc.SetAppendMode(append);
    doc.SetPath("B.QVZ");
    doc.PackSpriteBundle();
  }
  // The files of the test's folder other than the sprite files.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    // The iterator gives names in no set order; the tests expect a single name here, so nothing is
    // sorted.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".spz")) names.push_back(name);
    }
    return names;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const FileRow& row : doc.Rows().rows()) out.push_back(row.text);
    return out;
  }

  qvztest::RecordingUi ui;
  PackDocument doc{ui};
};

TEST_F(SpriteBundleTest, ANewBundleHasRoomForItsRows) {
  WriteSprites(3);
  Pack({"s0.spz", "s1.spz", "s2.spz"}, false);
  const std::string bundle = Read("B.QVZ");
  EXPECT_EQ(bundle.substr(0, 4), std::string("QVZ\x1A"));
  EXPECT_EQ(BundleHeaderOf(bundle).capacity, 3u);
  EXPECT_EQ(BundleHeaderOf(bundle).count, 3u);
  // The data starts right behind the slots: 32 + 3 * 32 = 128.
  EXPECT_EQ(BundleHeaderOf(bundle).dataStart, 128u);
  EXPECT_EQ(bundle.substr(16, 16), std::string(16, '\0'));
  uint32_t offset = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    const SpriteHeader slot = BundleSlotOf(bundle, i);
    EXPECT_EQ(slot.width, static_cast<int32_t>(10 + i));
    EXPECT_EQ(slot.height, static_cast<int32_t>(20 + i));
    EXPECT_EQ(slot.rx, -static_cast<int32_t>(10 + i) / 2);
    EXPECT_EQ(slot.colourTable, static_cast<int32_t>(i));
    // In a bundle slot dataSize holds where the sprite's data begins, counted from dataStart, not
    // how long it is. With lengths 5, 6 and 7 the three slots hold 0, 5 and 11.
    EXPECT_EQ(slot.dataSize, static_cast<int32_t>(offset));
    EXPECT_EQ(bundle.substr(128 + offset, 5 + i), std::string(5 + i, static_cast<char>('a' + i)));
    offset += 5 + i;
  }
  EXPECT_EQ(bundle.size(), 128u + offset);
  EXPECT_EQ(doc.Rows()[0].status, "OK");
  EXPECT_EQ(doc.Path(), "B.QVZ");
}

TEST_F(SpriteBundleTest, AppendingGrowsOnlyWhatIsMissing) {
  WriteSprites(7);
  // Capacity 5 holding 3 (rows appended without their files leave their
  // slots free): the two free slots hold two of the four new rows.
  Pack({"s0.spz", "s1.spz", "s2.spz"}, false);
  Pack({"missing.spz", "nothere.spz"}, true);
  std::string bundle = Read("B.QVZ");
  ASSERT_EQ(BundleHeaderOf(bundle).capacity, 5u);
  ASSERT_EQ(BundleHeaderOf(bundle).count, 3u);
  EXPECT_EQ(doc.Rows()[0].status, "Open Error !");

  Pack({"s3.spz", "s4.spz", "s5.spz", "s6.spz"}, true);
  bundle = Read("B.QVZ");
  EXPECT_EQ(BundleHeaderOf(bundle).capacity, 7u);
  EXPECT_EQ(BundleHeaderOf(bundle).count, 7u);
  // Two more slots move the data from 32 + 5 * 32 = 192 to 32 + 7 * 32 = 256. The offsets in the
  // old slots stay as they were, since they count from dataStart.
  EXPECT_EQ(BundleHeaderOf(bundle).dataStart, 256u);
  uint32_t offset = 0;
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(BundleSlotOf(bundle, i).dataSize, static_cast<int32_t>(offset)) << i;
    EXPECT_EQ(bundle.substr(256 + offset, 5 + i), std::string(5 + i, static_cast<char>('a' + i))) << i;
    offset += 5 + i;
  }
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 7 + 1);
}

struct GrowthCase {
  uint32_t capacity, count, rows, grownCapacity;
};

TEST_F(SpriteBundleTest, GrowthTable) {
  // The grown capacity is the larger of the old capacity and count + rows: 3 + 2 fits in 5, 3 + 4
  // needs 7, 3 + 1 needs 4, and 0 + 6 needs 6.
  const GrowthCase cases[] = {{5, 3, 2, 5}, {5, 3, 4, 7}, {3, 3, 1, 4}, {4, 0, 6, 6}};
  WriteSprites(6);
  for (const GrowthCase& c : cases) {
    std::filesystem::remove(dir_ / "B.QVZ");
    // The starting bundle is built by packing: real sprites in new mode set the count, then
    // missing files in append mode add slots that stay free. With a count of 0 the first step is
    // skipped, and the append starts from no file at all.
    std::vector<std::string> first, free;
    for (uint32_t i = 0; i < c.count; ++i) first.push_back("s" + std::to_string(i) + ".spz");
    for (uint32_t i = c.count; i < c.capacity; ++i) free.push_back("missing.spz");
    if (!first.empty()) Pack(first, false);
    if (!free.empty()) Pack(free, true);
    std::vector<std::string> second;
    for (uint32_t i = 0; i < c.rows; ++i) second.push_back("s" + std::to_string(i) + ".spz");
    Pack(second, true);
    const std::string bundle = Read("B.QVZ");
    EXPECT_EQ(BundleHeaderOf(bundle).capacity, c.grownCapacity) << c.capacity << " " << c.count << " " << c.rows;
    EXPECT_EQ(BundleHeaderOf(bundle).count, c.count + c.rows);
    EXPECT_EQ(BundleHeaderOf(bundle).dataStart, 32 + 32 * c.grownCapacity);
  }
}

TEST_F(SpriteBundleTest, EmptyFilesAndWrongFiles) {
  WriteSprites(2);
  // An existing empty file in append mode is a new bundle.
  Write("B.QVZ", "");
  Pack({"s0.spz", "s1.spz"}, true);
  EXPECT_EQ(BundleHeaderOf(Read("B.QVZ")).count, 2u);

  // The text is longer than the 32-byte header, so its length alone would not turn it away.
  Write("B.QVZ", "not a bundle, but long enough for a header....");
  Pack({"s0.spz"}, true);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"B.QVZ is not QVZ file..."});
  EXPECT_EQ(Read("B.QVZ"), "not a bundle, but long enough for a header....");

  // A sprite file shorter than its header says takes no slot.
  Write("short.spz", SpriteFile(4, 4, 0, "abcdef").substr(0, 34));
  std::filesystem::remove(dir_ / "B.QVZ");
  // The cut file keeps its 32-byte header but only 2 of its 6 data bytes. In append mode such a
  // row fails by itself and the next one still gets in.
  Pack({"short.spz", "s1.spz"}, true);
  EXPECT_EQ(doc.Rows()[0].status, "Read Error !");
  EXPECT_EQ(doc.Rows()[1].status, "OK");
  EXPECT_EQ(BundleHeaderOf(Read("B.QVZ")).count, 1u);
}

TEST_F(SpriteBundleTest, AFailedPackLeavesTheBundleByteForByteAsItWas) {
  WriteSprites(5);
  Pack({"s0.spz", "s1.spz"}, false);
  const std::string before = Read("B.QVZ");
  struct Case {
    const char* name;
    void (*arm)();
    bool append;
  };
  const Case cases[] = {
      {"a short write of a sprite, appending", [] { plat::fs::InjectShortWrite(5); }, true},
      {"a short write while growing", [] { plat::fs::InjectShortWrite(2); }, true},
      {"a full disk, new mode", [] { plat::fs::InjectDiskFull(1); }, false},
      {"the final rename fails", [] { plat::fs::InjectRenameFailure(1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::fs::ScopedFaults faults;
    c.arm();
    // All three sprite files exist, so a failure here comes from the injected fault alone.
    Pack({"s2.spz", "s3.spz", "s4.spz"}, c.append);
    EXPECT_EQ(Read("B.QVZ"), before);
    EXPECT_FALSE(doc.Failures().empty());
    EXPECT_EQ(Listing(), std::vector<std::string>{"B.QVZ"}) << "no temporary file is left";
  }
  // A new pack with a row whose file is missing, or is no sprite, is not
  // put in place of the bundle either.
  Write("short.spz", SpriteFile(4, 4, 0, "abcdef").substr(0, 34));
  for (const char* bad : {"missing.spz", "short.spz"}) {
    // In new mode one bad row out of three gives up the whole pack, unlike append mode, where the
    // good rows are kept.
    Pack({"s2.spz", bad, "s3.spz"}, false);
    EXPECT_EQ(Read("B.QVZ"), before) << bad;
    ASSERT_FALSE(doc.Failures().empty());
    EXPECT_NE(doc.Failures().back().find("B.QVZ: kept as it was, 1 of the rows failed"), std::string::npos)
        << doc.Failures().back();
    EXPECT_EQ(Listing(), std::vector<std::string>{"B.QVZ"}) << "no temporary file is left";
  }
}

TEST_F(SpriteBundleTest, ListsBundles) {
  WriteSprites(2);
  Pack({"s0.spz", "s1.spz"}, false);
  Pack({"missing.spz"}, true);  // a free third slot
  ASSERT_TRUE(doc.OpenByExtension("B.QVZ"));
  EXPECT_EQ(doc.Mode(), DocMode::kBundleListed);
  const std::string dashes(61, '-');
  // The free third slot counts among the Dirs but gets no line of its own. The data size is 5 + 6
  // = 11, shown again in hexadecimal.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         dashes,
                         "View B.QVZ",
                         dashes,
                         "    0> size=  10,  20, rxy=  -5, -20, vxy=   5, -20, pnt=  0, datoff=0",
                         "    1> size=  11,  21, rxy=  -5, -21, vxy=   5, -21, pnt=  1, datoff=5",
                         dashes,
                         "     2 Sprites, 3 Dirs, Data size=11(0xb) Bytes",
                         dashes,
                     }));

  // A bundle with no sprites: the header rows and the summary.
  std::filesystem::remove(dir_ / "B.QVZ");
  Pack({"missing.spz"}, true);
  ASSERT_TRUE(doc.OpenByExtension("B.QVZ"));
  // Three header rows, a dash row, the summary and a last dash row, which puts the summary at
  // index 4.
  EXPECT_EQ(Texts().size(), 6u);
  EXPECT_EQ(Texts()[4], "     0 Sprites, 1 Dirs, Data size=0(0x0) Bytes");

  // The small kind.
  std::string small = "QVS\x1A";
  // Capacity 2, count 1 and data start 64: the 32-byte header and two slots of 16 bytes, the
  // second left as zeros.
  for (uint32_t v : {2u, 1u, 64u}) small.append(reinterpret_cast<const char*>(&v), 4);
  small += std::string(16, '\0');
  SmallSpriteSlot slot{0x10, 8, 9, 65535, 2, 3, 4};
  plat::AppendRecord(small, slot);
  small += std::string(16, '\0');
  Write("S.QVS", small);
  ASSERT_TRUE(doc.OpenByExtension("S.QVS"));
  EXPECT_EQ(doc.Mode(), DocMode::kSmallBundleListed);
  // The offset 0x10 is printed in hexadecimal as 10, and 65535 stays positive because these fields
  // are read as unsigned.
  EXPECT_EQ(Texts()[3], "    0> size=   8,   9, rxy=65535,   2, vxy=   3,   4, datoff=10");
  // The file ends at byte 64, where its data would begin, so the size is 0.
  EXPECT_EQ(Texts()[5], "     1 Sprites, 2 Dirs, Data size=0(0x0) Bytes");
  doc.PackSpriteBundle();
  EXPECT_EQ(ui.messages.back(), "Not Writeable data !");

  EXPECT_FALSE(doc.OpenByExtension("s0.qvs"));
  Write("W.qvz", small);
  // The extension chooses the reader, and the reader then checks the mark at the front: a small
  // bundle named .qvz is refused and the document falls back to plain mode.
  EXPECT_FALSE(doc.OpenByExtension("W.qvz"));
  EXPECT_EQ(ui.messages.back(), "Not QVZ file !");
  EXPECT_EQ(doc.Mode(), DocMode::kPlain);
}

}  // namespace
