/*
 * Saves weapon and magic bundles from a fake editor view, and loads them back from another folder.
 * The view supplies the record, the media names and the answer to the file dialog, and collects
 * the messages. A saved weapon goes through the archive packer and the game's loader, to show that
 * the game reads what the editor wrote. The other tests cover refused names, bad media and bad
 * files, and check what stays untouched on disk and in the global weapon record.
 */
#include "tools/rostermill/core/weapon_bundle_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tools/qvz/core/archive_pack.h"
#include "tools/rostermill/core/tests/roster_fakes.h"
#include "world/types/tests/types_fixture.h"

namespace {

using namespace record_test;
using namespace roster_test;

class WeaponBundleFilesTest : public types_test::TypesTest {
 protected:
  WeaponBundleFilesTest() {
    dir_.Write("Fx/Bolt/bolt.pnt", Palette(2));
    dir_.Write("Fx/Bolt/a0.spz", Sprite(1));
    dir_.Write("Fx/Bolt/B1.spz", Sprite(2));
    dir_.Write("Fx/Bolt/hit.wav", Wave(3));
    view_.controls = WeaponRec();
    plat::SetFieldText(view_.controls.dataFolder, "Fx\\Bolt");
    plat::SetFieldText(view_.controls.name, "Bolt");
    view_.controls.startFrames = 2;
    // Makes the start order 0, 1, so that both sprites are used.
    view_.controls.startOrder[1] = 1;
    // The palette is given with its folder, while the sprites and sounds are bare names inside the
    // record's data folder.
    view_.palette = "Fx\\Bolt\\bolt.pnt";
    view_.sprites = {"a0.spz", "B1.spz"};
    view_.sounds = {"hit.wav"};
    gRosterWeapon = WeaponRecord{};
  }

  FakeWeaponView view_;
};

TEST_F(WeaponBundleFilesTest, SaveReportsAndTheGameLoadsWhatWasWritten) {
  StartSound();
  WeaponBundleSave(view_);
  // The bundle goes into the data folder under the record's name: Fx\Bolt, then Bolt, then .wpn.
  ASSERT_EQ(view_.told, std::vector<std::string>{"(^.^) 저장 완료 (Fx\\Bolt\\Bolt.wpn)"});
  ASSERT_TRUE(ArchiveAddCopy("VK7_12.QVC", "Fx\\Bolt\\Bolt.wpn", 4));
  ASSERT_TRUE(LoadWeaponBundle("VK7_12.QVC", 0, 7));
  WeaponRecord expected = view_.controls;
  // The save fills both counts from the view's lists, two sprites and one sound, so they are set
  // here before the byte comparison.
  expected.frameCount = 2;
  expected.soundCount = 1;
  EXPECT_EQ(plat::RecordBytes(gWeaponTable[7]), plat::RecordBytes(expected));
  EXPECT_EQ(Decoded(gWeaponFirstSprite[7] + 1), Pixels(5, 3, 2));
  EXPECT_EQ(SlotSamples(gWeaponFirstSound[7]), Samples(3));
}

TEST_F(WeaponBundleFilesTest, AWeaponWithoutMediaIsTheRecordAloneAndAMagicNeedsAPalette) {
  view_.sprites.clear();
  view_.sounds.clear();
  view_.palette.clear();
  WeaponBundleSave(view_);
  // 2780 bytes is the record alone. In weapon mode a missing palette is accepted when there are no
  // sprites.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "Fx/Bolt/Bolt.wpn"), 2780u);

  view_.mode = WeaponBundleKind::kMagic;
  WeaponBundleSave(view_);
  EXPECT_EQ(view_.told.back(), "파렛트 파일이 없음. 프레임이 있는 번들은 파렛트가 필요함.");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Fx/Bolt/Bolt.maz"));
  view_.palette = "Fx\\Bolt\\bolt.pnt";
  WeaponBundleSave(view_);
  // The magic bundle has no sprites either, yet it carries the palette: 2780 + 1024 = 3804 bytes.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "Fx/Bolt/Bolt.maz"), 2780u + 1024u);
}

TEST_F(WeaponBundleFilesTest, NamesAndFoldersThatLeaveTheMediaFolderAreRefused) {
  // An empty name, a parent folder, both kinds of path separator, and two device names. Windows
  // reserves the latter even with an extension, so lpt1.txt is as bad as CON.
  const char* names[] = {"", "..", "a\\b", "../x", "CON", "lpt1.txt"};
  for (const char* name : names) {
    plat::SetFieldText(view_.controls.name, name);
    view_.told.clear();
    WeaponBundleSave(view_);
    ASSERT_EQ(view_.told.size(), 1u) << name;
    EXPECT_NE(view_.told[0].find("이름 에러"), std::string::npos) << name;
  }
  // The name has to be good again, or the save would stop there and not reach the folder check.
  plat::SetFieldText(view_.controls.name, "Bolt");
  plat::SetFieldText(view_.controls.dataFolder, "");
  WeaponBundleSave(view_);
  EXPECT_EQ(view_.told.back(), "데이터 폴더가 없음.");
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "Fx/Bolt") == false);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Fx/Bolt/Bolt.wpn"));
}

TEST_F(WeaponBundleFilesTest, ABadPartIsNamedAndAnOldBundleStays) {
  WeaponBundleSave(view_);
  const std::string good = dir_.Read("Fx/Bolt/Bolt.wpn");
  // The file exists but is cut after 40 bytes, which gives a format error; the deleted sound below
  // gives a read error.
  dir_.Write("Fx/Bolt/B1.spz", Sprite(2).substr(0, 40));
  WeaponBundleSave(view_);
  EXPECT_EQ(view_.told.back(), "B1.spz 파일 형식 에러(스프라이트).");
  std::filesystem::remove(dir_ / "Fx/Bolt/hit.wav");
  dir_.Write("Fx/Bolt/B1.spz", Sprite(2));
  WeaponBundleSave(view_);
  EXPECT_EQ(view_.told.back(), "hit.wav 파일 읽기 에러(사운드)");
  // Both failed saves leave the earlier bundle as it was. The unit save differs here and removes
  // its bundle when a part is bad.
  EXPECT_EQ(dir_.Read("Fx/Bolt/Bolt.wpn"), good);
}

TEST_F(WeaponBundleFilesTest, LoadChecksBeforeReplacingAndKeepsTheAuthorsOrders) {
  view_.controls.sizedHits = 1;
  view_.controls.hitSpriteCount = 7;
  view_.controls.launchSound = -1;
  WeaponBundleSave(view_);
  // Loading from a folder other than the one stored in the record shows which of the two wins.
  dir_.Write("Moved/Bolt.wpn", dir_.Read("Fx/Bolt/Bolt.wpn"));
  WeaponRecord wrong = WeaponRec();
  wrong.version = 99;
  dir_.Write("Moved/old.wpn", plat::RecordBytes(wrong));
  dir_.Write("Moved/short.wpn", std::string(100, '\0'));

  gRosterWeapon.hpCost = 55;
  // No answer means that the user cancelled the dialog. Only the file filter is recorded.
  view_.answer = std::nullopt;
  WeaponBundleLoad(view_);
  EXPECT_EQ(view_.filters, std::vector<std::string>{"Weapon editor Files (*.wpn)|*.wpn|All Files(*.*)|*.*||"});
  // The view collects messages over several calls, so the list is emptied to compare the next two
  // loads alone.
  view_.told.clear();
  view_.answer = "Moved\\old.wpn";
  WeaponBundleLoad(view_);
  view_.answer = "Moved\\short.wpn";
  WeaponBundleLoad(view_);
  EXPECT_EQ(view_.told, (std::vector<std::string>{"버젼이 맞지 않음. 화일버젼=99, 프로그램 버젼=100",
                                                  "화일 크기가 맞지 않음. 화일크기=100, 프로그램 크기=2780"}));
  EXPECT_EQ(gRosterWeapon.hpCost, 55) << "the editor's record stays until a file passes";

  // Records the game's loader would refuse are refused here too.
  WeaponRecord longOrder = WeaponRec();
  longOrder.startFrames = 100000;
  WeaponRecord openSounds = WeaponRec();
  // All 16 entries are filled, with no -1 to end the list.
  for (int i = 0; i < 16; ++i) openSounds.hitSounds[i] = 3;
  dir_.Write("Moved/long.wpn", plat::RecordBytes(longOrder));
  dir_.Write("Moved/open.wpn", plat::RecordBytes(openSounds));
  view_.told.clear();
  view_.answer = "Moved\\long.wpn";
  WeaponBundleLoad(view_);
  view_.answer = "Moved\\open.wpn";
  WeaponBundleLoad(view_);
  EXPECT_EQ(view_.told, (std::vector<std::string>{"레코드 값 에러(startFrames).", "레코드 값 에러(hitSounds)."}));
  EXPECT_EQ(gRosterWeapon.hpCost, 55);
  // A folder is scanned only after its file has passed the checks, so the refused files caused no
  // scan.
  EXPECT_TRUE(view_.scanned.empty());

  view_.answer = "Moved\\Bolt.wpn";
  WeaponBundleLoad(view_);
  EXPECT_EQ(view_.scanned, std::vector<std::string>{"Moved"});
  EXPECT_EQ(plat::FieldText(gRosterWeapon.dataFolder), "Moved");
  EXPECT_EQ(gRosterWeapon.startFrames, 2);
  EXPECT_EQ(gRosterWeapon.startOrder[1], 1);
  EXPECT_EQ(gRosterWeapon.launchSound, -1);
  // Worked out from the count and the size switch on load: 7 / 3 in whole numbers is 2.
  EXPECT_EQ(gRosterWeapon.hitSpritesPerSize, 2) << "a third of 7 hit sprites when sized";
  ASSERT_EQ(view_.shown.size(), 1u);
}

}  // namespace
