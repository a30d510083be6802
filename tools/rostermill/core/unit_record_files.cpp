#include "tools/rostermill/core/unit_record_files.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/cp949/cp949.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "w95_lib/services/game_folder.h"
#include "world/records/record_checks.h"
#include "world/records/unit_bundle.h"
#include "tools/rostermill/core/roster_name_tables.h"

UnitTypeRecord gRosterUnits[UNIT_TYPE_COUNT];

namespace rt = roster_text;

namespace {

std::optional<std::string> ReadFile(const std::string& name) {
  return plat::fs::ReadWholeFile(GameFolder(), name);
}

// The full name of the folder that holds an existing file, so that a bare
// file name names the game folder rather than nothing (an empty folder would
// send the scans and saves to the root).
std::optional<std::string> FullFolderOf(const std::string& path) {
  const std::optional<std::filesystem::path> file = plat::fs::Resolve(GameFolder(), path);
  if (!file) return std::nullopt;
  return plat::cp949::NameFromUtf8(std::filesystem::absolute(*file).parent_path().string());
}

std::string InFolder(const UnitTypeRecord& record, const char* sub, const std::string& file) {
  return std::string(plat::FieldText(record.dataFolder)) + "\\" + sub + "\\" + file;
}

// Reads every part the catalogue names, listing each file name; false (with
// the failure listed) at the first that cannot be read. `names` receives each
// part's file name by group, for naming a part the checks refuse.
bool GatherParts(UnitEditor& editor, const UnitTypeRecord& record, UnitBundleParts& parts,
                 std::vector<std::string> (&frameNames)[UNIT_ACTION_COUNT],
                 std::vector<std::string> (&soundNames)[UNIT_SOUND_KIND_COUNT]) {
  MessageList& m = editor.messages;
  const std::string palette = editor.catalogue.PaletteFile();
  std::optional<std::string> bytes = ReadFile(InFolder(record, "SPR", palette));
  if (!bytes) {
    m.push_back(Printf(rt::kPaletteReadError, RosterName(palette).c_str()));
    return false;
  }
  parts.palette = std::move(*bytes);
  // Lists the file's name and reads it into the group; false, with the
  // failure listed, when it cannot be read.
  auto take = [&](const char* sub, const std::string& file, const char* readError, std::vector<std::string>& group,
                  std::vector<std::string>& names) {
    m.push_back(RosterName(file));
    bytes = ReadFile(InFolder(record, sub, file));
    if (!bytes) {
      m.push_back(Printf(readError, RosterName(file).c_str()));
      return false;
    }
    group.push_back(std::move(*bytes));
    names.push_back(file);
    return true;
  };
  for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
    for (int32_t d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
      for (const std::string& file : editor.catalogue.SpriteFiles(a, d)) {
        if (!take("SPR", file, rt::kSpriteReadError, parts.frames[a], frameNames[a])) return false;
      }
    }
  }
  for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
    for (const std::string& file : editor.catalogue.SoundFiles(s)) {
      if (!take("SOUND", file, rt::kSoundReadError, parts.sounds[s], soundNames[s])) return false;
    }
  }
  return true;
}

// The catalogue found no palette in the type's folder: no frame can be
// bundled (and sounds right after the record would be read as a palette),
// so the bundle is the record alone.
bool RecordOnly(const UnitEditor& editor) { return editor.catalogue.PaletteFile().empty(); }

// Replaces the bundle whole; a failed write leaves the bundle that was there.
bool WriteBundle(const std::string& bundleName, std::string_view bundle, MessageList& m) {
  if (!plat::fs::ReplaceFile(GameFolder(), bundleName, bundle)) {
    m.push_back(Printf(rt::kCreateBundleError, RosterName(bundleName).c_str()));
    return false;
  }
  m.push_back(Printf(rt::kSaved, RosterName(bundleName).c_str()));
  return true;
}

}  // namespace

bool UnitRecordSave(UnitEditor& editor, int32_t type) {
  MessageList& m = editor.messages;
  m.clear();
  if (type < 0 || type >= UNIT_TYPE_COUNT) return false;
  UnitTypeRecord& record = gRosterUnits[type];
  editor.form.StoreFields(record);
  record.version = UNIT_TYPE_VERSION;
  // The counts follow the files the catalogue names, so that the record file
  // and the bundle agree with what the bundle carries.
  for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
    size_t n = 0;
    for (int32_t d = 0; d < UNIT_DIRECTION_COUNT; ++d) n += editor.catalogue.SpriteFiles(a, d).size();
    record.frameCount[a] = static_cast<int32_t>(n);
  }
  for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
    record.soundCount[s] = static_cast<int32_t>(editor.catalogue.SoundFiles(s).size());
  }

  const std::string recordName = UnitRecordFileName(type);
  // Both files are replaced whole or not at all: a failed write leaves the
  // old file, never a cut one.
  if (!plat::fs::ReplaceFile(GameFolder(), recordName, plat::RecordBytes(record))) {
    m.push_back(Printf(rt::kCreateRecordError, RosterName(recordName).c_str()));
    return false;
  }

  // Every part is read and checked before the bundle is written; on any
  // fault no bundle is left, so an old one cannot be packed by mistake.
  const std::string bundleName = UnitBundleFileName(type);
  auto dropBundle = [&] {
    plat::fs::Remove(GameFolder(), bundleName);
    return false;
  };
  // A type whose folder has no palette is a record-only bundle, which the
  // game loads as a type without graphics and sounds.
  if (RecordOnly(editor)) return WriteBundle(bundleName, plat::RecordBytes(record), m);
  UnitBundleParts parts;
  parts.record = record;
  std::vector<std::string> frameNames[UNIT_ACTION_COUNT];
  std::vector<std::string> soundNames[UNIT_SOUND_KIND_COUNT];
  if (!GatherParts(editor, record, parts, frameNames, soundNames)) return dropBundle();
  std::string bundle;
  const BundleIssue issue = UnitBundleWrite(parts, bundle);
  switch (issue.error) {
    case BundleError::kNone:
      break;
    case BundleError::kPalette:
    case BundleError::kNoPalette:
      m.push_back(Printf(rt::kPaletteFormatError, RosterName(editor.catalogue.PaletteFile()).c_str()));
      return dropBundle();
    case BundleError::kSprite:
      m.push_back(Printf(rt::kSpriteFormatError, RosterName(frameNames[issue.group][issue.index]).c_str()));
      return dropBundle();
    case BundleError::kWave:
      m.push_back(Printf(rt::kSoundFormatError, RosterName(soundNames[issue.group][issue.index]).c_str()));
      return dropBundle();
    default:
      m.push_back(Printf(rt::kRecordFieldError, issue.field));
      return dropBundle();
  }
  return WriteBundle(bundleName, bundle, m);
}

void UnitRecordLoad(UnitEditor& editor, const std::string& path) {
  MessageList& m = editor.messages;
  m.clear();
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) {
    m.push_back(Printf(rt::kOpenFailed, RosterName(path).c_str()));
    return;
  }
  if (bytes->size() != sizeof(UnitTypeRecord)) {
    m.push_back(Printf(rt::kSizeMismatch, static_cast<long long>(bytes->size()),
                             static_cast<int>(sizeof(UnitTypeRecord))));
    return;
  }
  const auto stored = plat::LoadRecordAt<UnitTypeRecord>(bytes->data());
  if (stored.version != static_cast<uint32_t>(UNIT_TYPE_VERSION)) {
    m.push_back(Printf(rt::kVersionMismatch, static_cast<int>(stored.version), UNIT_TYPE_VERSION));
    return;
  }
  if (const char* field = UnitTypeRecordFault(stored)) {
    m.push_back(Printf(rt::kRecordFieldError, field));
    return;
  }
  const std::optional<std::string> folder = FullFolderOf(path);
  if (!folder || folder->size() >= sizeof(UnitTypeRecord::dataFolder)) {
    m.push_back(Printf(rt::kPathTooLong, RosterName(path).c_str()));
    return;
  }
  const int32_t type = editor.form.CurrentType();
  if (type < 0 || type >= UNIT_TYPE_COUNT) return;
  UnitTypeRecord record = stored;
  editor.catalogue.Build(*folder, record, m);
  // What the author set, which the catalogue resets to its defaults.
  auto keep = [&](size_t offset, size_t size) {
    std::memcpy(reinterpret_cast<char*>(&record) + offset, reinterpret_cast<const char*>(&stored) + offset, size);
  };
  keep(offsetof(UnitTypeRecord, aniLength), sizeof(UnitTypeRecord::aniLength));
  keep(offsetof(UnitTypeRecord, aniSequence), sizeof(UnitTypeRecord::aniSequence));
  keep(offsetof(UnitTypeRecord, mirrorDirections), sizeof(UnitTypeRecord::mirrorDirections));
  keep(offsetof(UnitTypeRecord, soundStep), sizeof(UnitTypeRecord::soundStep));
  keep(offsetof(UnitTypeRecord, attackPoints), sizeof(UnitTypeRecord::attackPoints));
  keep(offsetof(UnitTypeRecord, attackSoundSteps), sizeof(UnitTypeRecord::attackSoundSteps));
  record.hpBarHeight = 6;
  gRosterUnits[type] = record;
  m.push_back(rt::kLoaded);
  editor.form.ShowRecord(record);
}

bool UnitRecordRead(int32_t type, std::string* why) {
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (type < 0 || type >= UNIT_TYPE_COUNT) return refuse(Printf(rt::kOpenFailed, std::to_string(type).c_str()));
  const std::string name = UnitRecordFileName(type);
  const std::optional<std::string> bytes = ReadFile(name);
  if (!bytes) return refuse(Printf(rt::kOpenFailed, RosterName(name).c_str()));
  if (bytes->size() != sizeof(UnitTypeRecord)) {
    return refuse(Printf(rt::kSizeMismatch, static_cast<long long>(bytes->size()), static_cast<int>(sizeof(UnitTypeRecord))));
  }
  UnitTypeRecord record = plat::LoadRecordAt<UnitTypeRecord>(bytes->data());
  if (record.version != static_cast<uint32_t>(UNIT_TYPE_VERSION)) {
    return refuse(Printf(rt::kVersionMismatch, static_cast<int>(record.version), UNIT_TYPE_VERSION));
  }
  if (const char* field = UnitTypeRecordFault(record)) return refuse(Printf(rt::kRecordFieldError, field));
  // The folder's full name, as a load gives it: a relative or empty folder
  // would send the scans and saves wherever the program runs.
  const std::optional<std::string> folder = FullFolderOf(name);
  if (!folder || folder->size() >= sizeof(UnitTypeRecord::dataFolder)) {
    return refuse(Printf(rt::kPathTooLong, RosterName(name).c_str()));
  }
  plat::SetFieldText(record.dataFolder, *folder);
  gRosterUnits[type] = record;
  return true;
}
