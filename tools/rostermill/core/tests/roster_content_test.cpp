// The sample unit editor folder the content builder makes beside the content
// set: every sample type catalogues cleanly from its data folder and, saved
// without an edit, makes the very bundle the unit archive carries but for
// the record's data folder.
#include <gtest/gtest.h>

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
  std::filesystem::copy(roster, dir.path(), std::filesystem::copy_options::recursive);
  ScopedGameFolder folder(dir.path());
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
    if (stem.empty()) continue;
    SCOPED_TRACE("type " + std::to_string(type));
    form.type = type;
    UnitRecordLoad(editor, UnitRecordFileName(type));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "로드 완료");
    for (const std::string& m : messages) EXPECT_EQ(m.find("실패"), std::string::npos) << m;
    UnitRecordSave(editor, type);
    ASSERT_EQ(messages.back().rfind("(^.^)", 0), 0u) << messages.back();
    const std::string saved = dir.Read(std::string("Units/") + stem.substr(0, 4) + "/" + stem.substr(5) + ".chr");
    const int64_t size = ArchiveEntrySize(units.string(), static_cast<uint32_t>(type));
    ASSERT_GT(size, 0);
    std::string member(static_cast<size_t>(size), '\0');
    ASSERT_TRUE(ArchiveReadEntry(units.string(), static_cast<uint32_t>(type), member.data()));
    ASSERT_EQ(saved.size(), member.size());
    // Everything but the data folder (bytes 4-267 of the record).
    EXPECT_EQ(saved.substr(0, 4), member.substr(0, 4));
    EXPECT_TRUE(saved.substr(268) == member.substr(268));
    ++checked;
  }
  EXPECT_GT(checked, 8);
  RosterNameTablesReset();
}

}  // namespace
