/*
 * Saves, loads and re-reads unit record files and bundles on real files in a temporary game
 * folder. The fixture writes a small media folder, catalogues it and fills a fake form. The tests
 * then run the editor functions and compare the messages, the files on disk and the global roster
 * records. Two save tests also pass the bundle through the archive packer and the game's loader.
 * The catalogue is a snapshot, so a test that deletes media either builds it again or uses the
 * stale list to make the save meet a missing file.
 */
#include "tools/rostermill/core/unit_record_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs/fault_injector.h"
#include "tools/qvz/core/archive_pack.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/tests/roster_fakes.h"
#include "tools/rostermill/core/unit_asset_scan.h"
#include "world/records/unit_bundle.h"
#include "world/types/tests/types_fixture.h"

namespace {

using namespace record_test;
using namespace roster_test;

class UnitRecordFilesTest : public types_test::TypesTest {
 protected:
  UnitRecordFilesTest() {
    // The name tables are global, so names left by an earlier test are dropped before the new list
    // is read, and the destructor drops them again.
    RosterNameTablesReset();
    // File names are joined from this list: entry 170, the type's own entry, then 171 or 172. Type
    // 3 gives "Units\" + "Raider" + ".rmd" for the record and the same with ".chr" for the bundle.
    dir_.Write("RosterData/_UnitFileList.txt", "3 = \"Raider\"\n170 = \"Units\\\"\n171 = \".rmd\"\n172 = \".chr\"\n");
    RostermillStart();
    std::filesystem::create_directories(dir_ / "Units");
    dir_.Write("Media/Raider/SPR/raider.pnt", Palette(4));
    // Standing by action 0 in directions 0 and 5, dying in direction 2; the
    // select and death sounds.
    dir_.Write("Media/Raider/SPR/g0a.spz", Sprite(1));
    // The seeds differ from file to file, so a decoded picture or sound tells which file it came
    // from.
    dir_.Write("Media/Raider/SPR/g5a.spz", Sprite(2));
    dir_.Write("Media/Raider/SPR/d2a.spz", Sprite(3));
    dir_.Write("Media/Raider/SOUND/sel.wav", Wave(1));
    dir_.Write("Media/Raider/SOUND/die.wav", Wave(2));
    // Must follow the writes above, because the catalogue knows just the files that exist when it
    // is built.
    Catalogue();
    form_.type = 3;
    form_.fields = UnitRecord();
    plat::SetFieldText(form_.fields.dataFolder, "Media\\Raider");
    plat::SetFieldText(form_.fields.name, "Raider");
    form_.fields.hp = 120;
  }
  ~UnitRecordFilesTest() override { RosterNameTablesReset(); }

  std::string Last() const { return messages_.empty() ? "" : messages_.back(); }
  // Scans the folder as it is now. The record and the lines given to Build are locals that are
  // thrown away; the tests need only the catalogue. Call it again after adding or removing media,
  // or a save still looks for the old files.
  void Catalogue() {
    UnitTypeRecord scanned = UnitRecord();
    MessageList lines;
    catalogue_.Build("Media\\Raider", scanned, lines);
  }
  std::vector<std::string> FrameNames() const {
    std::vector<std::string> names;
    for (const CatalogueEntry& e : catalogue_.Frames()) names.push_back(e.name);
    return names;
  }

  UnitAssetCatalogue catalogue_;
  FakeForm form_;
  MessageList messages_;
  // Works on the three members above rather than on copies, so a test can change form_ and save at
  // once. It must stay declared after them, since members are built in order of declaration.
  UnitEditor editor_{form_, catalogue_, messages_};
};

TEST_F(UnitRecordFilesTest, SaveWritesTheRecordFileAndABundleTheGameLoads) {
  StartSound();
  UnitRecordSave(editor_, 3);
  EXPECT_EQ(Last(), "(^.^) 저장 완료 (Units\\Raider.chr)");
  const std::string recordFile = dir_.Read("Units/Raider.rmd");
  ASSERT_EQ(recordFile.size(), 9404u);
  // The count comes from the catalogue: g0a.spz and g5a.spz are both frames of action 0.
  EXPECT_EQ(plat::LoadRecordAt<UnitTypeRecord>(recordFile.data()).frameCount[0], 2);

  // The bundle goes through the packer into the unit archive and back out
  // through the game's loader.
  ASSERT_TRUE(gUnitTypeNames.LoadText("3 = \"Scout\"\n"));
  ASSERT_TRUE(ArchiveAddCopy("VK7_09.QVC", "Units\\Raider.chr", 8));
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 0, 3));
  // Name and version may differ between the saved and the loaded record. They are checked by
  // themselves and then blanked on both sides, so the rest can be compared byte for byte.
  UnitTypeRecord expected = gRosterUnits[3];
  expected.version = 0;
  plat::SetFieldText(expected.name, "");
  UnitTypeRecord loaded = gUnitTypes[3];
  EXPECT_EQ(plat::FieldText(loaded.name), "Scout");
  EXPECT_EQ(loaded.version, 100u);
  loaded.version = 0;
  plat::SetFieldText(loaded.name, "");
  EXPECT_EQ(plat::RecordBytes(loaded), plat::RecordBytes(expected)) << "equal but name and version";
  EXPECT_EQ(Decoded(gUnitFirstSprite[3][0]), Pixels(5, 3, 1));
  EXPECT_EQ(Decoded(gUnitFirstSprite[3][0] + 1), Pixels(5, 3, 2)) << "direction 5 follows direction 0";
  EXPECT_EQ(Decoded(gUnitFirstSprite[3][3]), Pixels(5, 3, 3));
  // Sprites lie in order of action, not of file name: d2a.spz sorts before the g files, yet it
  // comes after the two standing frames, at distance 2.
  EXPECT_EQ(gUnitFirstSprite[3][3] - gUnitFirstSprite[3][0], 2);
  EXPECT_EQ(SlotSamples(gUnitFirstSound[3][0]), Samples(1));
  EXPECT_EQ(SlotSamples(gUnitFirstSound[3][4]), Samples(2));
  // A sound kind with no file has -1 in place of a slot.
  EXPECT_EQ(gUnitFirstSound[3][1], -1);
}

TEST_F(UnitRecordFilesTest, ASecondSaveLeavesNothingOfLongerFiles) {
  UnitRecordSave(editor_, 3);
  const size_t first = dir_.Read("Units/Raider.chr").size();
  std::filesystem::remove(dir_ / "Media/Raider/SPR/g5a.spz");
  std::filesystem::remove(dir_ / "Media/Raider/SOUND/die.wav");
  // Without a new catalogue the save would look for the two deleted files and fail.
  Catalogue();
  UnitRecordSave(editor_, 3);
  // A part takes as many bytes in the bundle as its file has, so the new size is the old one less
  // the two files. A larger result would mean that the end of the old bundle was left behind. The
  // record file has a fixed size and stays at 9404.
  EXPECT_EQ(dir_.Read("Units/Raider.chr").size(), first - Sprite(2).size() - Wave(2).size());
  EXPECT_EQ(dir_.Read("Units/Raider.rmd").size(), 9404u);
}

// One way to spoil the media folder. The arrange function runs between a good save and the save
// under test, on files the catalogue already lists.
struct SaveFault {
  const char* what;
  void (*arrange)(testsupport::TempGameDir&);
  std::vector<std::string> tail;  // the last messages
};

TEST_F(UnitRecordFilesTest, AFailedPartStopsTheSaveNamesThePartAndLeavesNoBundle) {
  const SaveFault faults[] = {
      {"sprite deleted", [](testsupport::TempGameDir& d) { std::filesystem::remove(d / "Media/Raider/SPR/d2a.spz"); },
       {"d2a.spz", "d2a.spz 파일 읽기 에러(스프라이트)."}},
      {"palette deleted", [](testsupport::TempGameDir& d) { std::filesystem::remove(d / "Media/Raider/SPR/raider.pnt"); },
       {"raider.pnt 파일 읽기 에러(파렛트)."}},
      {"palette short", [](testsupport::TempGameDir& d) { d.Write("Media/Raider/SPR/raider.pnt", "short"); },
       {"raider.pnt 파일 형식 에러(파렛트)."}},
      {"sprite with trailing bytes",
       [](testsupport::TempGameDir& d) { d.Write("Media/Raider/SPR/g5a.spz", Sprite(2) + "x"); },
       {"g5a.spz 파일 형식 에러(스프라이트)."}},
      {"sound not PCM",
       [](testsupport::TempGameDir& d) {
         // Byte 20 of a plain WAV file is the low byte of the format tag, where 1 means PCM.
         // Writing 3 leaves a well-formed file of another sample format.
         std::string w = Wave(2);
         w[20] = 3;
         d.Write("Media/Raider/SOUND/die.wav", w);
       },
       {"die.wav 파일 형식 에러(사운드)"}},
      {"sound missing", [](testsupport::TempGameDir& d) { std::filesystem::remove(d / "Media/Raider/SOUND/sel.wav"); },
       {"sel.wav", "sel.wav 파일 읽기 에러(사운드)"}},
  };
  for (const SaveFault& f : faults) {
    SCOPED_TRACE(f.what);
    // The bundle has to exist before the fault. Its absence afterwards then shows that a failed
    // part removes the old bundle, not merely that none was written.
    UnitRecordSave(editor_, 3);  // a good bundle first
    ASSERT_TRUE(std::filesystem::exists(dir_ / "Units/Raider.chr"));
    f.arrange(dir_);
    form_.fields.hp = 999;
    UnitRecordSave(editor_, 3);
    // Guards the next line, where stepping back by the tail's length would pass the start of a
    // shorter list.
    ASSERT_GE(messages_.size(), f.tail.size());
    EXPECT_EQ(std::vector<std::string>(messages_.end() - static_cast<long>(f.tail.size()), messages_.end()), f.tail);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Units/Raider.chr"));
    // A bad part stops only the bundle; the record file is still written.
    EXPECT_EQ(plat::LoadRecordAt<UnitTypeRecord>(dir_.Read("Units/Raider.rmd").data()).hp, 999u)
        << "the record file holds the new record";
    // Put the folder back for the next case.
    dir_.Write("Media/Raider/SPR/raider.pnt", Palette(4));
    dir_.Write("Media/Raider/SPR/g5a.spz", Sprite(2));
    dir_.Write("Media/Raider/SPR/d2a.spz", Sprite(3));
    dir_.Write("Media/Raider/SOUND/sel.wav", Wave(1));
    dir_.Write("Media/Raider/SOUND/die.wav", Wave(2));
  }
}

TEST_F(UnitRecordFilesTest, AFailedWriteLeavesTheOldRecordFileWhole) {
  UnitRecordSave(editor_, 3);
  const std::string oldRecord = dir_.Read("Units/Raider.rmd");
  const std::string oldBundle = dir_.Read("Units/Raider.chr");
  form_.fields.hp = 999;
  {
    plat::fs::ScopedFaults faults;
    // The number picks which write fails: 1 is the record file, 2 is the bundle. The faults end
    // with the enclosing block, so later file access works normally.
    plat::fs::InjectShortWrite(1);
    UnitRecordSave(editor_, 3);
  }
  // The whole list is compared. The success text of the first save is gone, so a save starts from
  // an empty list.
  EXPECT_EQ(messages_, MessageList{"Units\\Raider.rmd 파일 만들기 에러(RMD)"});
  EXPECT_EQ(dir_.Read("Units/Raider.rmd"), oldRecord);
  EXPECT_EQ(dir_.Read("Units/Raider.chr"), oldBundle) << "nothing else is written";
  {
    plat::fs::ScopedFaults faults;
    plat::fs::InjectShortWrite(2);
    UnitRecordSave(editor_, 3);
  }
  EXPECT_EQ(Last(), "Units\\Raider.chr 파일 만들기 에러(번들)");
  // Here the record is new and the bundle old, so the two files can disagree after a failed bundle
  // write. A bad part is handled differently: it removes the bundle.
  EXPECT_EQ(plat::LoadRecordAt<UnitTypeRecord>(dir_.Read("Units/Raider.rmd").data()).hp, 999u);
  EXPECT_EQ(dir_.Read("Units/Raider.chr"), oldBundle) << "a failed write keeps the bundle that was there";
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_ / "Units")) ++files;
  EXPECT_EQ(files, 2u) << "the record and the bundle, no temporary file";
}

TEST_F(UnitRecordFilesTest, SaveAnswersWhetherBothFilesWereWritten) {
  EXPECT_TRUE(UnitRecordSave(editor_, 3));
  // The catalogue still lists this sprite, so the record is written but the bundle fails, and one
  // missing file is enough for a false answer.
  std::filesystem::remove(dir_ / "Media/Raider/SPR/d2a.spz");
  EXPECT_FALSE(UnitRecordSave(editor_, 3)) << "no bundle";
  {
    plat::fs::ScopedFaults faults;
    plat::fs::InjectShortWrite(1);
    EXPECT_FALSE(UnitRecordSave(editor_, 3)) << "no record file";
  }
  EXPECT_FALSE(UnitRecordSave(editor_, -1));
}

// A folder without a palette gives a record-only bundle, which the game
// loads as a type without graphics.
TEST_F(UnitRecordFilesTest, ATypeWithoutPartsGetsARecordOnlyBundle) {
  std::filesystem::remove_all(dir_ / "Media/Raider");
  // The folder itself stays, but without SPR and SOUND, so the new catalogue has no palette to
  // name.
  std::filesystem::create_directories(dir_ / "Media/Raider");
  Catalogue();
  ASSERT_EQ(catalogue_.PaletteFile(), "");
  ASSERT_TRUE(UnitRecordSave(editor_, 3)) << Last();
  const std::string bundle = dir_.Read("Units/Raider.chr");
  EXPECT_EQ(bundle.size(), sizeof(UnitTypeRecord));
  // With no parts to append, the bundle is the bare record and equals the record file.
  EXPECT_EQ(bundle, dir_.Read("Units/Raider.rmd"));
  ASSERT_TRUE(ArchiveAddCopy("VK7_09.QVC", "Units\\Raider.chr", 170));
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 0, 3));
  // A loaded type has version 0 when its bundle carries no parts and 100 when it does, as in the
  // first test. Other fields such as hp are filled either way.
  EXPECT_EQ(gUnitTypes[3].version, 0u) << "a type without graphics and sounds";
  EXPECT_EQ(gUnitTypes[3].hp, 120u);
}

TEST_F(UnitRecordFilesTest, UncreatableFilesAreReported) {
  // A save does not create the folder, so removing it makes the very first write fail.
  std::filesystem::remove_all(dir_ / "Units");
  UnitRecordSave(editor_, 3);
  EXPECT_EQ(messages_, MessageList{"Units\\Raider.rmd 파일 만들기 에러(RMD)"});
  // With an empty file list every name is empty.
  RosterNameTablesReset();
  EXPECT_EQ(UnitRecordFileName(3), "");
  EXPECT_EQ(UnitBundleFileName(3), "");
}

TEST_F(UnitRecordFilesTest, LoadChecksSizeAndVersionBeforeReplacing) {
  gRosterUnits[3] = UnitRecord();
  // A marker value: it must still be 5 after the three refused loads.
  gRosterUnits[3].hp = 5;
  UnitTypeRecord old = UnitRecord();
  old.version = 99;
  dir_.Write("Old/a.rmd", plat::RecordBytes(old));
  // The version is right here and only the length is wrong: 9404 bytes and the 5 of "extra" make
  // the 9409 in the message.
  dir_.Write("Old/b.rmd", std::string(plat::RecordBytes(UnitRecord())) + "extra");
  UnitRecordLoad(editor_, "Old\\a.rmd");
  EXPECT_EQ(messages_, MessageList{"버젼이 맞지 않음. 화일버젼=99, 프로그램 버젼=100"});
  UnitRecordLoad(editor_, "Old\\b.rmd");
  EXPECT_EQ(messages_, MessageList{"화일 크기가 맞지 않음. 화일크기=9409, 프로그램 크기=9404"});
  UnitRecordLoad(editor_, "Old\\none.rmd");
  EXPECT_EQ(messages_, MessageList{"해당 화일 열기 실패(Old\\none.rmd)."});
  EXPECT_EQ(gRosterUnits[3].hp, 5u);
  EXPECT_TRUE(form_.shown.empty());
}

TEST_F(UnitRecordFilesTest, LoadAndReadRefuseRecordsTheGameWouldRefuse) {
  // Spoils one value of a good record and gives the field name the message must carry. A bad
  // requiredCount is reported under requiredTypes, the list it counts.
  struct Case {
    const char* what;
    void (*spoil)(UnitTypeRecord&);
    const char* field;
  };
  const Case cases[] = {
      {"animation too long", [](UnitTypeRecord& r) { r.aniLength[2] = 100000; }, "aniLength"},
      {"too many required types", [](UnitTypeRecord& r) { r.requiredCount = 1000; }, "requiredTypes"},
      {"attack points without their end",
       [](UnitTypeRecord& r) {
         // All eight entries are filled, so no -1 is left to end the list.
         for (int i = 0; i < 8; ++i) r.attackPoints[i] = 2;
       },
       "attackPoints"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gRosterUnits[3] = UnitRecord();
    gRosterUnits[3].hp = 5;
    UnitTypeRecord bad = UnitRecord();
    c.spoil(bad);
    dir_.Write("Bad/x.rmd", plat::RecordBytes(bad));
    UnitRecordLoad(editor_, "Bad\\x.rmd");
    EXPECT_EQ(messages_, MessageList{std::string("레코드 값 에러(") + c.field + ")."});
    // UnitRecordRead takes a type number and not a path, so the same bad bytes go to the file name
    // of type 3.
    dir_.Write("Units/Raider.rmd", plat::RecordBytes(bad));
    EXPECT_FALSE(UnitRecordRead(3));
    EXPECT_EQ(gRosterUnits[3].hp, 5u);
  }
  EXPECT_TRUE(form_.shown.empty());
  EXPECT_EQ(FrameNames(), (std::vector<std::string>{"d2a.spz", "g0a.spz", "g5a.spz"})) << "no folder catalogued";
}

TEST_F(UnitRecordFilesTest, ABareFileNameLoadsWithTheGameFolderAsItsFolder) {
  dir_.Write("x.rmd", plat::RecordBytes(UnitRecord()));
  UnitRecordLoad(editor_, "x.rmd");
  // The folder stored inside the record is not kept. It becomes the full name of the folder the
  // file was loaded from, which for a bare name is the game folder.
  const std::string full = std::filesystem::absolute(dir_.path()).string();
  EXPECT_EQ(plat::FieldText(gRosterUnits[3].dataFolder), full);
  EXPECT_EQ(catalogue_.PaletteFile(), "") << "the game folder, which has no palette, was catalogued";
}

TEST_F(UnitRecordFilesTest, LoadFromAnotherFolderKeepsTheAuthorsTables) {
  UnitTypeRecord authored = UnitRecord();
  for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
    authored.aniLength[a] = a + 1;
    // The values tell the position: action 2, step 5 holds 205. A table copied to the wrong place
    // would show up in the byte comparison.
    for (int k = 0; k < 64; ++k) authored.aniSequence[a][k] = a * 100 + k;
  }
  authored.mirrorDirections = 9;
  for (int s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) authored.soundStep[s] = s + 3;
  for (int k = 0; k < 8; ++k) {
    // The last entry must be -1, because a list of eight points without an end is refused on load.
    authored.attackPoints[k] = k == 7 ? -1 : k;
    authored.attackSoundSteps[k] = k == 7 ? -1 : 10 + k;
  }
  authored.hp = 77;
  dir_.Write("Copy/Here/x.rmd", plat::RecordBytes(authored));
  dir_.Write("Copy/Here/SPR/here.pnt", Palette(2));
  dir_.Write("Copy/Here/SPR/g0a.spz", Sprite(4));
  dir_.Write("Copy/Here/SPR/g0b.spz", Sprite(5));
  UnitRecordLoad(editor_, "Copy\\Here\\x.rmd");
  EXPECT_EQ(Last(), "로드 완료");
  const std::string here = std::filesystem::absolute(dir_ / "Copy/Here").string();
  EXPECT_EQ(catalogue_.PaletteFile(), "here.pnt");
  EXPECT_EQ(FrameNames(), (std::vector<std::string>{"g0a.spz", "g0b.spz"}));
  const UnitTypeRecord& r = gRosterUnits[3];
  EXPECT_EQ(plat::FieldText(r.dataFolder), here);
  // The folder has g0a.spz and g0b.spz, two frames of action 0, and the catalogue's count replaces
  // what the file held.
  EXPECT_EQ(r.frameCount[0], 2) << "the catalogue's counts";
  EXPECT_EQ(r.hp, 77u);
  EXPECT_EQ(r.hpBarHeight, 6);
  auto bytes = [](const UnitTypeRecord& rec, size_t at, size_t n) { return plat::RecordBytes(rec).substr(at, n); };
  // Byte offset and length of the ranges that must come through unchanged. The first two touch,
  // 5076 + 56 = 5132, and the last one ends at 9372 + 32 = 9404, the end of the record. A change
  // to the record's layout means new numbers here.
  const std::pair<size_t, size_t> kept[] = {{5076, 56}, {5132, 3584}, {9228, 4}, {9288, 36}, {9340, 32}, {9372, 32}};
  for (auto [at, n] : kept) EXPECT_EQ(bytes(r, at, n), bytes(authored, at, n)) << at;
  ASSERT_EQ(form_.shown.size(), 1u);
}

TEST_F(UnitRecordFilesTest, ReadTakesTheRecordAndItsFolder) {
  // No record file exists yet, so the read fails and leaves the type as it was.
  EXPECT_FALSE(UnitRecordRead(3));
  UnitTypeRecord r = UnitRecord();
  r.hp = 31;
  dir_.Write("Units/Raider.rmd", plat::RecordBytes(r));
  ASSERT_TRUE(UnitRecordRead(3));
  EXPECT_EQ(gRosterUnits[3].hp, 31u);
  EXPECT_EQ(plat::FieldText(gRosterUnits[3].dataFolder), std::filesystem::absolute(dir_ / "Units").string())
      << "the folder's full name, as a load gives it";
  r.version = 7;
  dir_.Write("Units/Raider.rmd", plat::RecordBytes(r));
  EXPECT_FALSE(UnitRecordRead(3));
  EXPECT_EQ(gRosterUnits[3].hp, 31u);
}

}  // namespace
