// Stand-ins for the editor's form and weapon view, which
// record what the file operations ask of them.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/rostermill/core/unit_record_files.h"
#include "tools/rostermill/core/weapon_bundle_files.h"

namespace roster_test {

// A name table's text of n lines "<i> = "<stem><i>"".
inline std::string NameLines(int n, const char* stem) {
  // With n = 2 and stem "u" the lines are 0 = "u0" and 1 = "u1"; n = 0 gives an empty text.
  std::string text;
  for (int i = 0; i < n; ++i) text += std::to_string(i) + " = \"" + stem + std::to_string(i) + "\"\n";
  return text;
}

// A test fills type and fields before a save and reads shown after a load. StoreFields replaces
// the whole record, so whatever it held before is lost.
class FakeForm : public UnitForm {
 public:
  int32_t CurrentType() const override { return type; }
  void StoreFields(UnitTypeRecord& record) override { record = fields; }
  void ShowRecord(const UnitTypeRecord& record) override { shown.push_back(record); }

  int32_t type = 0;
  UnitTypeRecord fields{};
  std::vector<UnitTypeRecord> shown;
};

// The fields mode, controls, palette, sprites, sounds and answer are set by the test; scanned,
// filters, told and shown collect the calls in order.
class FakeWeaponView : public WeaponEditorView {
 public:
  WeaponBundleKind Mode() const override { return mode; }
  bool ControlsToRecord(WeaponRecord& record) override {
    record = controls;
    // Stamped after the copy, so a zeroed controls record still carries the current version.
    record.version = WEAPON_VERSION;
    return true;
  }
  void RecordToControls(const WeaponRecord& record) override { shown.push_back(record); }
  std::string PaletteFile() const override { return palette; }
  std::vector<std::string> SpriteList() const override { return sprites; }
  std::vector<std::string> SoundList() const override { return sounds; }
  // Looks at no disk: the counts come from the sprites and sounds lists, so the folder need not
  // exist and the lists must be set beforehand.
  void FolderScan(const std::string& folder, WeaponRecord& record) override {
    scanned.push_back(folder);
    plat::SetFieldText(record.dataFolder, folder);
    record.frameCount = static_cast<int32_t>(sprites.size());
    record.soundCount = static_cast<int32_t>(sounds.size());
    // Clears 12 bytes of start frames and 1536 bytes of orders by offset, so values of an earlier
    // record do not survive a scan.
    std::memset(reinterpret_cast<char*>(&record) + offsetof(WeaponRecord, startFrames), 0, 3 * 4);
    std::memset(reinterpret_cast<char*>(&record) + offsetof(WeaponRecord, startOrder), 0, 3 * 512);
    record.launchSound = -1;
  }
  // An unset answer returns as nullopt, like a dialog closed without a choice.
  std::optional<std::string> AskBundlePath(const char* filter) override {
    filters.push_back(filter);
    return answer;
  }
  void Inform(const std::string& text) override { told.push_back(text); }

  WeaponBundleKind mode = WeaponBundleKind::kWeapon;
  WeaponRecord controls{};
  std::string palette;
  std::vector<std::string> sprites, sounds;
  std::optional<std::string> answer;
  std::vector<std::string> scanned, filters, told;
  std::vector<WeaponRecord> shown;
};

}  // namespace roster_test
