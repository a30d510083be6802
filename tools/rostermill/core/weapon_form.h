// The weapon and magic editor's form without a window: the controls' values
// by id, the record they edit (the editor's current weapon record), the
// media folder's palette, sprite and sound lists, and the copies between
// record and controls with the number lists the author types (animation
// orders and (step, sound) pairs). The window shows `values`, `info` and the
// lists, and calls these operations from its controls' events.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/rostermill/core/media_folder.h"
#include "tools/rostermill/core/record_form_fields.h"
#include "tools/rostermill/core/weapon_bundle_files.h"

// Controls that hold no record field.
namespace weapon_id {
inline constexpr int32_t kWeaponMode = 1139, kMagicMode = 1140;
inline constexpr int32_t kChooseFolder = 1221, kFolder = 1222;
inline constexpr int32_t kStartOrder = 1245, kMoveOrder = 1229, kHitOrder = 1230, kHitApply = 1251;
inline constexpr int32_t kMoveSounds = 1236, kHitSounds = 1237;
inline constexpr int32_t kSpeed = 1316, kRealDistance = 1318, kApplySpeed = 1319;
inline constexpr int32_t kFirstSound = 1332, kUseTargetSize = 1336;
inline constexpr int32_t kStartDraw = 1320, kMoveDraw = 1317, kHitDraw = 1039;
inline constexpr int32_t kSpriteList = 1244, kSoundList = 1250, kInfo = 1246;
inline constexpr int32_t kId = 1224, kKind = 1225, kHotkey = 1322;
inline constexpr int32_t kLoad = 1219, kSave = 1220;
}  // namespace weapon_id

// The record fields of the form, by control (draw-mode lists included).
std::span<const RecordFormField> WeaponFormFields();

// The list a parse acts on.
enum class WeaponOrder { kStart = 0, kMove = 1, kHit = 2, kHitApply = 3 };
enum class WeaponSounds { kMove = 0, kHit = 1 };

// The animation being previewed.
struct WeaponAnimation {
  int32_t view = 0;    // 0 start, 1 flight, 2 hit
  int32_t size = 0;    // target size 0 S, 1 M, 2 L
  uint32_t step = 0;   // wraps like the counter it is
  bool playing = false;
  bool timer = false;  // the 62 ms timer runs
};

class WeaponForm : public WeaponEditorView {
 public:
  // Opens the file dialog of the bundle loader (the window's; none in tests).
  std::function<std::optional<std::string>(const char* filter)> askPath;

  FormValues values;
  std::string info;  // the information box
  WeaponBundleKind mode = WeaponBundleKind::kWeapon;
  std::vector<std::string> idLines, kindLines;  // the ID and kind lists' lines (UTF-8)
  MediaFolder media;
  WeaponAnimation animation;

  WeaponRecord& Record() { return gRosterWeapon; }
  const WeaponRecord& Record() const { return gRosterWeapon; }

  // Start-up: the record shown empty, weapon mode.
  void Start();

  void WeaponFolderScan(const std::string& folder);
  // Controls into the record; a refused value stores nothing, is said in
  // the information box and comes back with its control.
  std::optional<FormRefusal> WeaponControlsToRecord();
  void WeaponRecordToControls();
  void WeaponShowRecord();
  void ParseAnimationOrder(WeaponOrder which);
  void ParseSoundPairs(WeaponSounds which);
  void ApplyFlightSpeed();
  void SetWeaponMode();
  void SetMagicMode();
  void UpdateHitFramesPerSize();

  // WeaponEditorView, for the bundle files.
  WeaponBundleKind Mode() const override { return mode; }
  bool ControlsToRecord(WeaponRecord& record) override;
  void RecordToControls(const WeaponRecord& record) override;
  std::string PaletteFile() const override { return media.paletteFile; }
  std::vector<std::string> SpriteList() const override { return media.SpriteNames(); }
  std::vector<std::string> SoundList() const override { return media.SoundNames(); }
  void FolderScan(const std::string& folder, WeaponRecord& record) override;
  std::optional<std::string> AskBundlePath(const char* filter) override {
    return askPath ? askPath(filter) : std::nullopt;
  }
  void Inform(const std::string& text) override { info = text; }

 private:
  void ScanInto(const std::string& folder, WeaponRecord& record);
};

// An order's used entries (its count taken within 0 to 128) and a sound
// list's 16 numbers.
std::vector<int32_t> WeaponOrderEntries(const WeaponRecord& record, WeaponOrder which);
// The same into `out` (room for 128); returns the count.
int32_t WeaponOrderFill(const WeaponRecord& record, WeaponOrder which, int32_t* out);
std::array<int32_t, 16> WeaponSoundPairs(const WeaponRecord& record, WeaponSounds which);
// The text a list field shows: each used entry and a blank; and a sound
// list's pairs up to its end mark, then the mark.
std::string WeaponOrderText(const WeaponRecord& record, WeaponOrder which);
std::string WeaponSoundText(const WeaponRecord& record, WeaponSounds which);
