/*
 * Checks the unit bundle writer and parser against each other: parts built in memory are written,
 * parsed again and compared byte for byte through the spans of the layout. Further tests cover the
 * lengths at which a member counts as an empty type, and a table of single faults that both sides
 * must refuse. FullParts supplies the valid starting point that the fault tests then damage, and
 * Part turns a span back into bytes. The last test covers the separate record file, which has a
 * parser and error type of its own.
 */
#include "world/records/unit_bundle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "world/records/tests/record_fixtures.h"

namespace {

using namespace record_test;

// Fills the first and last action (0 and 13) and the first and last sound kind (0 and 8) with gaps
// between them, so a loop that stops short or mixes up groups shows. The record's frameCount and
// soundCount are not set here, since the writer derives them from the lists.
UnitBundleParts FullParts() {
  UnitBundleParts p;
  p.record = UnitRecord();
  plat::SetFieldText(p.record.name, "Raider");
  p.record.exitX = 12345;
  p.palette = Palette(1);
  p.frames[0] = {Sprite(1), Sprite(2)};
  p.frames[3] = {Sprite(3, 40, 2)};
  p.frames[13] = {Sprite(4)};
  p.sounds[0] = {Wave(1)};
  p.sounds[8] = {Wave(2), Wave(3)};
  return p;
}

// The result is a view into `bytes`, so that string must outlive it; a temporary bundle would
// leave it dangling.
std::string_view Part(const std::string& bytes, BundleSpan s) { return std::string_view(bytes).substr(s.offset, s.size); }

TEST(UnitBundle, WriteThenParseFindsEveryPartAndKeepsTheRecord) {
  const UnitBundleParts parts = FullParts();
  std::string bundle;
  ASSERT_FALSE(UnitBundleWrite(parts, bundle));

  UnitBundleLayout layout;
  ASSERT_FALSE(UnitBundleParse(BundleBytes(bundle), true, layout));
  EXPECT_EQ(layout.kind, UnitBundleKind::kFull);
  const int32_t frames[UNIT_ACTION_COUNT] = {2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const int32_t sounds[UNIT_SOUND_KIND_COUNT] = {1, 0, 0, 0, 0, 0, 0, 0, 2};
  // The writer fills the counts in its own copy of the record, so the expected bytes are the given
  // record with just those two arrays replaced.
  UnitTypeRecord expected = parts.record;
  std::memcpy(expected.frameCount, frames, sizeof frames);
  std::memcpy(expected.soundCount, sounds, sizeof sounds);
  EXPECT_EQ(plat::RecordBytes(layout.record), plat::RecordBytes(expected));
  EXPECT_EQ(Part(bundle, layout.palette), parts.palette);
  for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
    ASSERT_EQ(layout.frames[a].size(), parts.frames[a].size());
    for (size_t i = 0; i < parts.frames[a].size(); ++i) EXPECT_EQ(Part(bundle, layout.frames[a][i]), parts.frames[a][i]);
  }
  for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
    ASSERT_EQ(layout.sounds[s].size(), parts.sounds[s].size());
    for (size_t i = 0; i < parts.sounds[s].size(); ++i) EXPECT_EQ(Part(bundle, layout.sounds[s][i]), parts.sounds[s][i]);
  }
  // Kind 8 comes last and holds two WAVEs, so the end of the second must be the end of the bundle,
  // with no padding or trailer.
  const size_t last = layout.sounds[8][1].offset + layout.sounds[8][1].size;
  EXPECT_EQ(last, bundle.size());

  // Without sounds the WAVEs are not looked at: a broken one does not matter.
  bundle.resize(bundle.size() - 3);
  EXPECT_FALSE(UnitBundleParse(BundleBytes(bundle), false, layout));
  // The three bytes cut off belong to the last WAVE, so the same bytes fail as soon as sounds are
  // read.
  EXPECT_EQ(UnitBundleParse(BundleBytes(bundle), true, layout).error, BundleError::kWave);
}

TEST(UnitBundle, ShortMembersAndRecordOnlyAreEmptyTypes) {
  UnitBundleLayout layout;
  // 19 is BUNDLE_EMPTY_MAX. From 20 bytes on the parser wants a whole record, so one byte more
  // turns an empty type into kShort.
  EXPECT_FALSE(UnitBundleParse(BundleBytes(std::string(19, 'x')), true, layout));
  EXPECT_EQ(layout.kind, UnitBundleKind::kEmpty);
  EXPECT_EQ(UnitBundleParse(BundleBytes(std::string(20, 'x')), true, layout).error, BundleError::kShort);

  // A record alone is not checked: the type is empty whatever it holds.
  UnitTypeRecord r{};
  r.mirrorDirections = 5;
  EXPECT_FALSE(UnitBundleParse(BundleBytes(plat::RecordBytes(r)), true, layout));
  EXPECT_EQ(layout.kind, UnitBundleKind::kRecordOnly);

  // Record and palette with no frames or sounds: a full type with none.
  UnitBundleParts parts;
  parts.record = UnitRecord();
  parts.palette = Palette(4);
  std::string bundle;
  ASSERT_FALSE(UnitBundleWrite(parts, bundle));
  // A palette alone counts as media, so it is written even with all counts 0: 9404 + 1024 = 10428
  // bytes.
  EXPECT_EQ(bundle.size(), sizeof(UnitTypeRecord) + 1024);
  ASSERT_FALSE(UnitBundleParse(BundleBytes(bundle), true, layout));
  EXPECT_EQ(layout.kind, UnitBundleKind::kFull);
}

// One way to break the full parts, with the answers expected from the writer and the parser.
struct Fault {
  const char* what;
  // Runs twice for a row: on fresh parts for the writer, then on parts whose record already has
  // its counts for the parser.
  std::function<void(UnitBundleParts&)> edit;
  BundleError error;
  // Compared for the writer alone; a fault outside the record leaves it empty.
  const char* field = "";
  // What the parser meets first when it differs: a palette of the wrong
  // length shifts the frames after it.
  BundleError parseError = BundleError::kNone;
};

TEST(UnitBundle, WriterAndParserRefuseTheSameFaults) {
  const Fault faults[] = {
      {"palette short", [](UnitBundleParts& p) { p.palette.pop_back(); }, BundleError::kPalette, "",
       BundleError::kSprite},
      {"palette long", [](UnitBundleParts& p) { p.palette += "x"; }, BundleError::kPalette, "", BundleError::kSprite},
      {"sprite cut", [](UnitBundleParts& p) { p.frames[3][0].pop_back(); }, BundleError::kSprite},
      {"sprite row", [](UnitBundleParts& p) { p.frames[3][0][32] += 1; }, BundleError::kSprite},
      {"wave not PCM", [](UnitBundleParts& p) { p.sounds[8][1][20] = 3; }, BundleError::kWave},
      {"wave cut", [](UnitBundleParts& p) { p.sounds[0][0].pop_back(); }, BundleError::kWave},
      {"mirroring", [](UnitBundleParts& p) { p.record.mirrorDirections = 8; }, BundleError::kRecord, "mirrorDirections"},
      {"type list", [](UnitBundleParts& p) { p.record.requiredCount = 17; }, BundleError::kRecord, "requiredTypes"},
      {"type number",
       [](UnitBundleParts& p) {
         // Type numbers run from 0 to 169, so 170 is the first one out of range. The count is set
         // as well so that entry 0 belongs to the list.
         p.record.producibleCount = 1;
         p.record.producibleTypes[0] = 170;
       },
       BundleError::kRecord, "producibleTypes"},
      {"upgrade number",
       [](UnitBundleParts& p) {
         // With a count of 2, entry 1 is the last one in use. Its value 64 equals
         // UPGRADE_TABLE_CAPACITY, one past the last index of that table.
         p.record.upgradeCount = 2;
         p.record.upgradeTypes[1] = 64;
       },
       BundleError::kRecord, "upgradeTypes"},
      {"item number",
       [](UnitBundleParts& p) {
         p.record.itemCount = 1;
         p.record.itemTypes[0] = 150;
       },
       BundleError::kRecord, "itemTypes"},
      {"item list", [](UnitBundleParts& p) { p.record.itemCount = 17; }, BundleError::kRecord, "itemTypes"},
      {"weapon", [](UnitBundleParts& p) { p.record.airWeapon = 61; }, BundleError::kRecord, "airWeapon"},
      {"blit", [](UnitBundleParts& p) { p.record.completeBlend[2] = 10; }, BundleError::kRecord, "completeBlend"},
      {"animation", [](UnitBundleParts& p) { p.record.aniLength[5] = 65; }, BundleError::kRecord, "aniLength"},
      {"attack points", [](UnitBundleParts& p) { for (int i = 0; i < 8; ++i) p.record.attackPoints[i] = 2; }, BundleError::kRecord,
       "attackPoints"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    // The writer refuses the part, leaving its output alone.
    UnitBundleParts bad = FullParts();
    f.edit(bad);
    // A marker value: if the writer touched its output before finding the fault, the comparison
    // below would fail.
    std::string out = "old";
    const BundleIssue written = UnitBundleWrite(bad, out);
    EXPECT_EQ(written.error, f.error);
    EXPECT_STREQ(written.field, f.field);
    EXPECT_EQ(out, "old");
    EXPECT_FALSE(BundleIssueText(written).empty());

    // The parser refuses the same fault in a bundle written without checks.
    UnitBundleParts good = FullParts();
    ASSERT_FALSE(UnitBundleWrite(good, out));
    UnitBundleLayout layout;
    // Parsed just to get the record with the counts the writer filled in. The parser walks the
    // parts by those counts, so the hand-built bundle needs them.
    ASSERT_FALSE(UnitBundleParse(BundleBytes(out), true, layout));
    std::string raw(plat::RecordBytes(layout.record));
    UnitBundleParts edited = good;
    // Must come before the edit: the record faults would otherwise be overwritten by the intact
    // record.
    edited.record = layout.record;
    f.edit(edited);
    // Joins the parts in the order the parser walks them: record, palette, frames by action,
    // sounds by kind.
    raw = std::string(plat::RecordBytes(edited.record)) + edited.palette;
    for (auto& list : edited.frames) for (auto& s : list) raw += s;
    for (auto& list : edited.sounds) for (auto& s : list) raw += s;
    // Sounds are read and checkRows keeps its default of true, so WAVE and sprite row faults are
    // within the parser's reach.
    EXPECT_EQ(UnitBundleParse(BundleBytes(raw), true, layout).error,
              f.parseError == BundleError::kNone ? f.error : f.parseError);
  }
}

TEST(UnitBundle, MediaWithoutPaletteIsRefused) {
  UnitBundleParts p = FullParts();
  p.palette.clear();
  std::string out;
  // The writer tests for a missing palette before it tests the length, hence kNoPalette and not
  // kPalette.
  EXPECT_EQ(UnitBundleWrite(p, out).error, BundleError::kNoPalette);
  UnitBundleParts recordOnly;
  recordOnly.record = UnitRecord();
  ASSERT_FALSE(UnitBundleWrite(recordOnly, out));
  EXPECT_EQ(out.size(), sizeof(UnitTypeRecord));
}

TEST(UnitRecordFile, ExactlyTheRecordOfVersion100) {
  UnitTypeRecord r = UnitRecord();
  UnitTypeRecord out{};
  EXPECT_EQ(UnitRecordFileParse(BundleBytes(plat::RecordBytes(r)), out), UnitRecordFileError::kNone);
  EXPECT_EQ(plat::RecordBytes(out), plat::RecordBytes(r));
  // The length must match exactly: one extra byte is refused here, while a bundle parse ignores
  // bytes after the last part.
  EXPECT_EQ(UnitRecordFileParse(BundleBytes(std::string(plat::RecordBytes(r)) + "x"), out), UnitRecordFileError::kSize);
  r.version = 99;
  EXPECT_EQ(UnitRecordFileParse(BundleBytes(plat::RecordBytes(r)), out), UnitRecordFileError::kVersion);
}

}  // namespace
