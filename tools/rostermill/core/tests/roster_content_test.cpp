// The sample unit editor folder the content builder makes beside the content
// set: every sample type catalogues cleanly from its data folder and, saved
// without an edit, makes the very bundle the unit archive carries but for
// the record's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "testsupport/checkout_paths.h"
#include "testsupport/temp_game_dir.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_asset_scan.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace {

// Ignores traffic both ways: the record is not changed by fields on a save, so what is saved is
// what the load and its folder scan produced.
class UnchangedForm : public UnitForm {
 public:
  int32_t CurrentType() const override { return type; }
  void StoreFields(UnitTypeRecord&) override {}
  void ShowRecord(const UnitTypeRecord&) override {}
  int32_t type = 0;
};

TEST(RosterContent, EverySampleTypeSavesBackToItsArchiveMember) {
  const std::filesystem::path roster = testsupport::BuildPath("roster");
  const std::filesystem::path units = testsupport::BuildPath("content") / "VK7_09.QVC";
  ASSERT_TRUE(std::filesystem::is_directory(roster)) << roster;
  testsupport::TempGameDir dir;
  // Saving writes into the game folder, so the test works on a copy and the build's own samples
  // stay as they are.
  std::filesystem::copy(roster, dir.path(), std::filesystem::copy_options::recursive);
  ScopedGameFolder folder(dir.path());
  // The game folder is set by now, which the start needs in order to find its text tables. The
  // sprite and palette stores are global, so they are emptied before the first load.
  RosterNameTablesReset();
  RostermillStart();
  SpriteStoreClear();
  PaletteStoreReset();

  UnchangedForm form;
  UnitAssetCatalogue catalogue;
  MessageList messages;
  UnitEditor editor{form, catalogue, messages};
  int checked = 0;
  for (int32_t type = 0; type < UNIT_TYPE_COUNT; ++type) {
    const std::string stem = gRosterNames.unitFileList.GetItem(static_cast<uint32_t>(type));
    // Types without a file name have no sample to compare.
    if (stem.empty()) continue;
    SCOPED_TRACE("type " + std::to_string(type));
    form.type = type;
    UnitRecordLoad(editor, UnitRecordFileName(type));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "로드 완료");
    // A sprite or sound that failed may be reported ahead of the closing line, so the last message
    // alone is not enough.
    for (const std::string& m : messages) EXPECT_EQ(m.find("실패"), std::string::npos) << m;
    UnitRecordSave(editor, type);
    ASSERT_EQ(messages.back().rfind("(^.^)", 0), 0u) << messages.back();
    // The stem is a four-character folder, a separator and a name. Splitting around index 4 swaps
    // that separator for a forward slash, so a stem like "abcd\Name" gives "Units/abcd/Name.chr".
    const std::string saved = dir.Read(std::string("Units/") + stem.substr(0, 4) + "/" + stem.substr(5) + ".chr");
    // The type number is also the member number in the unit archive.
    const int64_t size = ArchiveEntrySize(units.string(), static_cast<uint32_t>(type));
    // Checked before the cast below, where a negative size would become a huge length.
    ASSERT_GT(size, 0);
    std::string member(static_cast<size_t>(size), '\0');
    ASSERT_TRUE(ArchiveReadEntry(units.string(), static_cast<uint32_t>(type), member.data()));
    ASSERT_EQ(saved.size(), member.size());
    // Everything but the data folder (bytes 4-267 of the record).
    EXPECT_EQ(saved.substr(0, 4), member.substr(0, 4));
    // Record byte 268 is the first after the data folder, 4 + 264. Comparing inside EXPECT_TRUE
    // keeps a mismatch from printing the whole binary text.
    EXPECT_TRUE(saved.substr(268) == member.substr(268));
    ++checked;
  }
  // Without this, a file list that came out empty would pass with nothing compared.
  EXPECT_GT(checked, 8);
  RosterNameTablesReset();
}

}  // namespace

// The weapon, magic, doodad and table samples: each opened in its editor and
// saved unchanged gives back its archive member but the media folder (and,
// for the tables, the names, which editor and game both take from their own
// text tables); the saved files, packed by the packer, load in the game.
#include "tools/qvz/core/archive_pack.h"
#include "tools/rostermill/core/doodad_page.h"
#include "tools/rostermill/core/table_forms.h"
#include "tools/rostermill/core/weapon_form.h"
#include "w95_lib/members/content_members.h"
#include "world/items/item_table.h"
#include "world/map/tileset.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

namespace {

using content::kMagicArchive;
using content::kTableArchive;
using content::kTilesetArchive;
using content::kTilesetDoodads;
using content::kTilesetFirstMember;
using content::kWeaponArchive;

// A missing member fails the test but still returns a string: the size is clamped to 0, and the
// read is skipped when there is nothing to read. Callers then go on and fail in their own
// comparison.
std::string MemberOf(const std::string& archive, uint32_t member) {
  const int64_t size = ArchiveEntrySize(archive, member);
  std::string bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
  EXPECT_TRUE(size > 0 && ArchiveReadEntry(archive, member, bytes.data())) << archive << " " << member;
  return bytes;
}

// Equal but for the bytes [from, to).
::testing::AssertionResult EqualBut(const std::string& saved, const std::string& member, size_t from, size_t to) {
  // Sizes come first, so that one index is valid in both strings below.
  if (saved.size() != member.size()) {
    return ::testing::AssertionFailure() << "sizes " << saved.size() << " and " << member.size();
  }
  for (size_t i = 0; i < saved.size(); ++i) {
    // The upper end is open: with 4 and 264, bytes 4 to 263 may differ and byte 264 must match.
    if ((i < from || i >= to) && saved[i] != member[i]) return ::testing::AssertionFailure() << "byte " << i;
  }
  return ::testing::AssertionSuccess();
}

// Gives each test a fresh copy of the sample folder and newly started tables, and puts the shared
// tables, weapon record and stores back afterwards.
class RosterMediaTest : public ::testing::Test {
 protected:
  RosterMediaTest() : folder_(dir_.path()) {
    std::filesystem::copy(testsupport::BuildPath("roster"), dir_.path(), std::filesystem::copy_options::recursive);
    RosterNameTablesReset();
    RostermillStart();
    SpriteStoreClear();
    PaletteStoreReset();
  }
  ~RosterMediaTest() override {
    // Runs in the destructor body, so the archive is closed before dir_ goes away with its files.
    ArchiveClose();
    RosterNameTablesReset();
    gRosterTables = {};
    gRosterWeapon = WeaponRecord{};
    SpriteStoreClear();
    PaletteStoreReset();
  }
  std::string Content(const char* archive) { return (testsupport::BuildPath("content") / archive).string(); }
  // Files are added in list order, so a file's place in the list becomes its member number. A
  // failed assertion here leaves this helper, not the calling test.
  void Pack(const std::string& archive, const std::vector<std::string>& files) {
    for (std::string f : files) {
      std::replace(f.begin(), f.end(), '/', '\\');
      ASSERT_TRUE(ArchiveAddCopy(archive, f, 256)) << f;
    }
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(RosterMediaTest, WeaponsAndMagicSaveBackToTheirMembersAndLoadInTheGame) {
  struct Sample {
    const char* file;
    WeaponBundleKind kind;
    const char* archive;
    uint32_t member;
  };
  // The last column is the member each sample must match; m45 is member 45, not the fourth.
  const Sample samples[] = {{"Weapons/w00/Stone.wpn", WeaponBundleKind::kWeapon, kWeaponArchive, 0},
                            {"Weapons/w01/Club.wpn", WeaponBundleKind::kWeapon, kWeaponArchive, 1},
                            {"Magic/m00/Heal.maz", WeaponBundleKind::kMagic, kMagicArchive, 0},
                            {"Magic/m45/Level Up.maz", WeaponBundleKind::kMagic, kMagicArchive, 45}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    WeaponForm form;
    form.Start();
    // The mode has to be set before the load, which reads a magic bundle instead of a weapon.
    if (s.kind == WeaponBundleKind::kMagic) form.SetMagicMode();
    std::string path = s.file;
    std::replace(path.begin(), path.end(), '/', '\\');
    // Answers the file question without a dialog. The lambda holds path by reference, which works
    // because form ends before path is needed no longer, within one pass of the loop.
    form.askPath = [&](const char*) { return std::optional<std::string>(path); };
    WeaponBundleLoad(form);
    WeaponBundleSave(form);
    EXPECT_EQ(form.info.rfind("(^.^)", 0), 0u) << form.info;
    EXPECT_TRUE(EqualBut(dir_.Read(s.file), MemberOf(Content(s.archive), s.member), 4, 264));
    form.media.Release();
  }
  // Stone becomes member 0 and Club member 1, the member numbers used in the loads below.
  Pack("w.qvc", {"Weapons/w00/Stone.wpn", "Weapons/w01/Club.wpn"});
  Pack("m.qvc", {"Magic/m00/Heal.maz"});
  EXPECT_TRUE(LoadWeaponBundle("w.qvc", 0, 0));
  EXPECT_TRUE(LoadWeaponBundle("w.qvc", 1, 1));
  EXPECT_TRUE(LoadMagicBundle("m.qvc", 0, 0));
}

TEST_F(RosterMediaTest, DoodadsSaveBackToTheirMembersAndTheTileSetLoads) {
  const std::string tiles = Content(kTilesetArchive);
  // The tile member is copied straight from the archive, as the page edits doodads and not tiles.
  dir_.Write("tiles0.til", MemberOf(tiles, kTilesetFirstMember));
  std::vector<std::string> packed{"tiles0.til"};
  for (uint32_t d = 0; d < kTilesetDoodads; ++d) {
    SCOPED_TRACE(d);
    char folder[32], file[64];
    // Doodad 3, for example, is "Doodads/Set0/03/doodad03.doo".
    std::snprintf(folder, sizeof folder, "Doodads/Set0/%02u", d);
    std::snprintf(file, sizeof file, "%s/doodad%02u.doo", folder, d);
    DoodadPage page;
    page.Start(322, 258);
    std::string path = file;
    std::replace(path.begin(), path.end(), '/', '\\');
    ASSERT_TRUE(page.DoodadLoad(path)) << page.info;
    ASSERT_TRUE(page.DoodadSave()) << page.info;
    // A tile set's doodads follow its tile member directly, so doodad 0 is one past the first
    // member.
    EXPECT_TRUE(EqualBut(dir_.Read(file), MemberOf(tiles, kTilesetFirstMember + 1 + d), 4, 264));
    packed.push_back(file);
  }
  // The order matters: the tiles at member 0 and the doodads after them, as in the source archive.
  Pack("t.qvc", packed);
  EXPECT_TRUE(LoadTileset("t.qvc", 0));
}

TEST_F(RosterMediaTest, TablesSaveBackToTheirMembersAndLoadInTheGame) {
  // The tables are made before the two loads fill them.
  RosterTablesMake();
  MessageList boxes;
  ASSERT_TRUE(ItemTableLoad("Tables\\Items.itm", boxes)) << (boxes.empty() ? "" : boxes.back());
  ASSERT_TRUE(UpgradeTableLoad("Tables\\Upgrades.upi", boxes)) << (boxes.empty() ? "" : boxes.back());
  ItemForm items;
  items.Start();
  // Passes the entries through the form's controls, so a value that the controls cannot hold would
  // show up in the saved table.
  for (int32_t i = 1; i < static_cast<int32_t>(gRosterTables.items.size()); ++i) ASSERT_FALSE(items.Choose(i));
  UpgradeForm upgrades;
  upgrades.Start();
  for (int32_t i = 0; i < static_cast<int32_t>(gRosterTables.upgrades.size()); ++i) ASSERT_FALSE(upgrades.Choose(i));
  // Stores the entry still showing in each form before the tables are written.
  ASSERT_FALSE(items.ControlsToRecord(items.current));
  ASSERT_FALSE(upgrades.ControlsToRecord(upgrades.current));
  ASSERT_TRUE(ItemTableSave("Items.itm", boxes));
  ASSERT_TRUE(UpgradeTableSave("Upgrades.upi", boxes));
  const std::string table = Content(kTableArchive);
  // Skips the names at the head of each record. After 8 leading bytes the records follow at a
  // fixed size, so with 128 name bytes the first record skips bytes 8 to 135, and the remainder
  // repeats this for the later ones.
  auto equalButNames = [](const std::string& saved, const std::string& member, size_t record, size_t names) {
    if (saved.size() != member.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (size_t i = 0; i < saved.size(); ++i) {
      // Testing i >= 8 first matters, since i - 8 is unsigned and would wrap for the leading
      // bytes.
      const bool name = i >= 8 && (i - 8) % record < names;
      if (!name && saved[i] != member[i]) return ::testing::AssertionFailure() << "byte " << i;
    }
    return ::testing::AssertionSuccess();
  };
  EXPECT_TRUE(equalButNames(dir_.Read("Items.itm"), MemberOf(table, 2), sizeof(ItemRecord), 128));
  EXPECT_TRUE(equalButNames(dir_.Read("Upgrades.upi"), MemberOf(table, 0), sizeof(UpgradeRecord), 256));
  // Fills member 1, so that the items land on member 2, where the comparison above also took them
  // from.
  dir_.Write("placeholder", std::string(4, '\0'));
  Pack(kTableArchive, {"Upgrades.upi", "placeholder", "Items.itm"});
  // These loads take no arguments, so the archive must carry the expected name and member order.
  EXPECT_TRUE(LoadUpgradeTable());
  EXPECT_TRUE(LoadItemTable());
}

}  // namespace
