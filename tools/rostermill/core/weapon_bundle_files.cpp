/*
 * Saves and loads a weapon or magic bundle, moving data between the editor view, one shared record
 * and a single file. A save takes the controls into the record, gathers palette, sprites and
 * sounds in memory, lets the bundle writer check them, and touches the disk last. A load checks
 * size, version and fields on a private copy, has the view rescan the file's folder, puts back the
 * stored settings, and only then replaces the shared record and shows it.
 */
#include "tools/rostermill/core/weapon_bundle_files.h"

#include <cstddef>
#include <cstring>

#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "tools/rostermill/core/bundle_file_name.h"
#include "tools/rostermill/core/roster_messages.h"
#include "w95_lib/services/game_folder.h"
#include "world/records/record_checks.h"

// A save fills this from the controls at once, so edits stay here even when a later step fails; a
// load that is refused leaves it unchanged.
WeaponRecord gRosterWeapon;

namespace rt = roster_text;

namespace {

// The save refuses a path of this length or more, so 259 bytes is the longest accepted.
constexpr size_t kMaxPath = 260;

std::optional<std::string> ReadGameFile(const std::string& name) {
  return plat::fs::ReadWholeFile(GameFolder(), name);
}

// Reads the files of one list into `out`; false with the failure reported.
bool ReadList(WeaponEditorView& view, const std::string& folder, const std::vector<std::string>& names,
              const char* readError, std::vector<std::string>& out) {
  for (const std::string& name : names) {
    std::optional<std::string> bytes = ReadGameFile(folder + "\\" + name);
    if (!bytes) {
      view.Inform(Printf(readError, RosterName(name).c_str()));
      return false;
    }
    // One entry per name, in list order, so an index into the contents also finds the file's name.
    out.push_back(std::move(*bytes));
  }
  return true;
}

}  // namespace

void WeaponBundleSave(WeaponEditorView& view) {
  WeaponRecord& record = gRosterWeapon;
  if (!view.ControlsToRecord(record)) return;
  const WeaponBundleKind kind = view.Mode();
  const std::string folder(plat::FieldText(record.dataFolder));
  const std::string name(plat::FieldText(record.name));
  if (folder.empty()) return view.Inform(rt::kNoFolder);
  if (!BundleFileNameUsable(name)) return view.Inform(Printf(rt::kBadName, RosterName(name).c_str()));
  const std::string path = folder + "\\" + name + (kind == WeaponBundleKind::kMagic ? ".maz" : ".wpn");
  if (path.size() >= kMaxPath) return view.Inform(Printf(rt::kPathTooLong, RosterName(path).c_str()));

  WeaponBundleParts parts;
  parts.record = record;
  const std::vector<std::string> sprites = view.SpriteList();
  const std::vector<std::string> sounds = view.SoundList();
  const std::string palette = view.PaletteFile();
  // The palette name is used without the folder in front, unlike sprites and sounds. With no name
  // the part stays empty, and the bundle writer decides whether that is an error.
  if (WeaponBundleHasPalette(kind, static_cast<int32_t>(sprites.size())) && !palette.empty()) {
    std::optional<std::string> bytes = ReadGameFile(palette);
    if (!bytes) return view.Inform(Printf(rt::kPaletteReadError, RosterName(palette).c_str()));
    parts.palette = std::move(*bytes);
  }
  // The first unreadable file ends the save; ReadList has already reported it, so nothing more is
  // said here.
  if (!ReadList(view, folder, sprites, rt::kSpriteReadError, parts.frames) ||
      !ReadList(view, folder, sounds, rt::kSoundReadError, parts.sounds)) {
    return;
  }
  std::string bundle;
  const BundleIssue issue = WeaponBundleWrite(parts, kind, bundle);
  switch (issue.error) {
    case BundleError::kNone:
      break;
    case BundleError::kNoPalette:
      return view.Inform(rt::kNoPalette);
    case BundleError::kPalette:
      return view.Inform(Printf(rt::kPaletteFormatError, RosterName(palette).c_str()));
    case BundleError::kSprite:
      return view.Inform(Printf(rt::kSpriteFormatError, RosterName(sprites[issue.index]).c_str()));
    case BundleError::kWave:
      return view.Inform(Printf(rt::kSoundFormatError, RosterName(sounds[issue.index]).c_str()));
    default:
      return view.Inform(Printf(rt::kRecordFieldError, issue.field));
  }
  // Replaced whole or not at all: an old bundle survives a failed write.
  if (!plat::fs::ReplaceFile(GameFolder(), path, bundle)) {
    return view.Inform(Printf(rt::kCreateBundleError, RosterName(path).c_str()));
  }
  record.frameCount = static_cast<int32_t>(sprites.size());
  record.soundCount = static_cast<int32_t>(sounds.size());
  view.Inform(Printf(rt::kSaved, RosterName(path).c_str()));
}

void WeaponBundleLoad(WeaponEditorView& view) {
  const bool magic = view.Mode() == WeaponBundleKind::kMagic;
  const std::optional<std::string> path =
      view.AskBundlePath(magic ? "Magic editor Files (*.maz)|*.maz|All Files(*.*)|*.*||"
                               : "Weapon editor Files (*.wpn)|*.wpn|All Files(*.*)|*.*||");
  if (!path) return;
  const std::optional<std::string> bytes = ReadGameFile(*path);
  if (!bytes) return view.Inform(Printf(rt::kOpenFailed, RosterName(*path).c_str()));
  // Only a minimum, since the parts follow the record in the file; it must come before the record
  // is read from the bytes.
  if (bytes->size() < sizeof(WeaponRecord)) {
    return view.Inform(Printf(rt::kSizeMismatch, static_cast<long long>(bytes->size()),
                                    static_cast<int>(sizeof(WeaponRecord))));
  }
  const auto stored = plat::LoadRecordAt<WeaponRecord>(bytes->data());
  if (stored.version != static_cast<uint32_t>(WEAPON_VERSION)) {
    return view.Inform(Printf(rt::kVersionMismatch, static_cast<int>(stored.version), WEAPON_VERSION));
  }
  if (const char* field = WeaponRecordFault(stored)) return view.Inform(Printf(rt::kRecordFieldError, field));
  WeaponRecord record = stored;
  // Drops the closing separator, because the save adds its own. The test matters: shortening an
  // empty view is undefined.
  std::string_view folder = plat::fs::FolderPart(*path);
  if (!folder.empty()) folder.remove_suffix(1);
  view.FolderScan(std::string(folder), record);
  // What the author set, which the scan resets.
  auto keep = [&](size_t offset, size_t size) {
    std::memcpy(reinterpret_cast<char*>(&record) + offset, reinterpret_cast<const char*>(&stored) + offset, size);
  };
  keep(offsetof(WeaponRecord, startFrames), 3 * sizeof(int32_t));
  // Runs past startOrder over the two equal-sized blocks behind it, so it depends on the member
  // order in WeaponRecord, as does the joint copy of moveSounds and hitSounds below.
  keep(offsetof(WeaponRecord, startOrder), 3 * sizeof(WeaponRecord::startOrder));
  keep(offsetof(WeaponRecord, launchSound), sizeof(WeaponRecord::launchSound));
  keep(offsetof(WeaponRecord, moveSounds), sizeof(WeaponRecord::moveSounds) + sizeof(WeaponRecord::hitSounds));
  // Worked out from the count as it stands after the scan: 12 hit sprites give 4 per size when
  // sized, otherwise 12. The division drops a remainder, so 13 also gives 4.
  record.hitSpritesPerSize = record.sizedHits ? record.hitSpriteCount / 3 : record.hitSpriteCount;
  gRosterWeapon = record;
  view.RecordToControls(record);
}
