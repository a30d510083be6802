// The record archives: "VK7_09.QVC" unit bundles (member = type),
// "VK7_12.QVC" weapon bundles, "VK7_11.QVC" magic bundles and "VK7_20.QVC"
// the alternative death frames. Records are written as text in records/ and
// completed here with what follows from the pictures and sounds the builder
// makes: frame and sound counts, direction starts and animation orders. Every
// bundle is checked and written by the record module's writers and stored
// uncompressed, since the game reads the sounds in place.
//
// The playable types of the four tribes come from tribe_units.cpp; type 1
// is a record without a bundle. Weapon 0 flies with frames, weapon 1 strikes
// without any; magic 0 heals and magic 45 is the level-up effect
// (level_up_effect.cpp). The other members are empty.
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/record_sources.h"
#include "content/builder/synth.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/wave_format/wave_format.h"
#include "world/records/record_fields.h"
#include "world/records/unit_bundle.h"
#include "world/records/weapon_bundle.h"

namespace content {

namespace {

constexpr uint32_t kRecordRate = 22050;
// An empty member: fewer than 20 bytes.
const std::string kEmptyMember(4, '\0');

template <class Record>
Record RecordFromSource(const BuildPaths& paths, const char* file, std::span<const RecordField> fields,
                        Record record) {
  std::string error;
  if (!RecordFromText(fields, record, ReadSourceFile(paths.source / "records" / file), error)) {
    throw std::runtime_error(std::string("records/") + file + ": " + error);
  }
  return record;
}

// A death frame of the alternative set: a cross that shrinks with the frame.
std::string AlternativeDeathFrame(int frame) {
  Canvas c(28, 28);
  const int r = 10 - frame * 4;
  for (int k = -r; k <= r; ++k) {
    c.FillRect(14 + k - 1, 14 + k - 1, 3, 3, RecordHue(5, 20 + frame * 8));
    c.FillRect(14 + k - 1, 14 - k - 1, 3, 3, RecordHue(5, 20 + frame * 8));
  }
  return CentredSprite(c);
}

// Stages `count` members named by `nameFormat` and packs them: the given
// members' bytes, the others empty.
void PackMembers(const BuildPaths& paths, const char* archive, int count, const char* nameFormat,
                 const std::map<int, std::string>& members) {
  ArchiveStage stage(paths.out, archive, ARCHIVE_STORED);
  for (int n = 0; n < count; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, nameFormat, n);
    const auto it = members.find(n);
    stage.Add(static_cast<uint32_t>(n), name, it == members.end() ? kEmptyMember : it->second);
  }
  stage.Pack();
}

}  // namespace

UnitTypeRecord UnitSource(const BuildPaths& paths, const char* file) {
  UnitTypeRecord r{};
  r.version = UNIT_TYPE_VERSION;
  return RecordFromSource(paths, file, UnitTypeRecordFields(), r);
}

UnitTypeRecord UnitSourceOver(const BuildPaths& paths, const char* file, const UnitTypeRecord& base) {
  return RecordFromSource(paths, file, UnitTypeRecordFields(), base);
}

WeaponRecord WeaponSource(const BuildPaths& paths, const char* file) {
  WeaponRecord r{};
  r.version = WEAPON_VERSION;
  return RecordFromSource(paths, file, WeaponRecordFields(), r);
}

PaletteFile RecordPalette() {
  PaletteFile p{};
  PaletteRamp(p, 1, 15, Rgb(20, 20, 20), Rgb(240, 240, 240));
  const PaletteEntry hues[6] = {Rgb(220, 70, 50),  Rgb(240, 200, 60), Rgb(80, 200, 90),
                                Rgb(70, 160, 240), Rgb(180, 90, 230), Rgb(160, 110, 60)};
  for (int h = 0; h < 6; ++h) {
    const PaletteEntry c = hues[h];
    PaletteRamp(p, 16 + h * 40, 16 + h * 40 + 39, Rgb(c.red / 4, c.green / 4, c.blue / 4), c);
  }
  return p;
}

uint8_t RecordHue(int h, int s) { return static_cast<uint8_t>(16 + (h % 6) * 40 + std::clamp(s, 0, 39)); }

std::string CentredSprite(const Canvas& c) { return CanvasSprite(c, -c.width() / 2, -c.height() / 2); }

std::string ToneWave(int pitch, double seconds, Wave wave) {
  Track t(kRecordRate, seconds + 0.02);
  t.Add({.length = seconds, .hertz = NoteHertz(pitch), .endHertz = NoteHertz(pitch - 5), .level = 0.6,
         .release = seconds / 2, .wave = wave});
  return WaveBuild(1, kRecordRate, 16, SampleBytes(t.Mono(0.6)));
}

std::string UnitBundleBytes(const UnitBundleParts& parts) {
  std::string out;
  if (const BundleIssue issue = UnitBundleWrite(parts, out)) throw std::runtime_error(BundleIssueText(issue));
  return out;
}

std::string WeaponBundleBytes(const WeaponBundleParts& parts, WeaponBundleKind kind) {
  std::string out;
  if (const BundleIssue issue = WeaponBundleWrite(parts, kind, out)) throw std::runtime_error(BundleIssueText(issue));
  return out;
}

std::map<int, std::string> UnitArchiveMembers(const BuildPaths& paths) {
  std::map<int, std::string> members = TribeUnitBundles(paths);
  // A type without pictures and sounds: its record alone.
  members[1] = std::string(plat::RecordBytes(UnitSource(paths, "unit_000.txt")));
  const std::map<uint32_t, std::string> names = UnitNameTexts(paths);
  for (auto& [type, bytes] : members) {
    const auto name = names.find(static_cast<uint32_t>(type));
    if (name == names.end()) throw std::runtime_error("texts/unit_names.txt: type " + std::to_string(type) + " has no name");
    UnitTypeRecord record = plat::LoadRecordAt<UnitTypeRecord>(bytes.data());
    if (name->second.size() >= sizeof record.name)
      throw std::runtime_error("texts/unit_names.txt: the name of type " + std::to_string(type) + " is too long");
    plat::SetFieldText(record.name, name->second);
    bytes.replace(0, sizeof record, plat::RecordBytes(record));
  }
  return members;
}

void BuildUnitArchive(const BuildPaths& paths) {
  PackMembers(paths, kUnitArchive, UNIT_TYPE_COUNT, "u%03d.chr", UnitArchiveMembers(paths));
}

void BuildWeaponArchive(const BuildPaths& paths) {
  WeaponBundleParts stone;
  stone.record = WeaponSource(paths, "weapon_00.txt");
  stone.palette = PaletteFileEncode(RecordPalette());
  for (int d = 0; d < 8; ++d) {
    Canvas c(9, 9);
    c.FillCircle(4, 4, 3, RecordHue(5, 30));
    c.Set(4 + static_cast<int>(std::lround(std::sin(d * M_PI / 4) * 4)),
          4 - static_cast<int>(std::lround(std::cos(d * M_PI / 4) * 4)), 15);
    stone.frames.push_back(CentredSprite(c));
    stone.record.moveOrder[d] = d;
  }
  for (int k = 0; k < 3; ++k) {
    Canvas c(17, 17);
    c.FillCircle(8, 8, 3 + k * 2, RecordHue(1, 35 - k * 10));
    stone.frames.push_back(CentredSprite(c));
    stone.record.hitOrder[k] = 8 + k;
  }
  stone.record.moveFrameCount = 8;
  stone.record.hitSpriteCount = 3;
  stone.record.hitSpritesPerSize = 3;
  stone.record.moveFrames = 8;
  stone.record.hitFrames = 3;
  stone.sounds = {ToneWave(76, 0.08, Wave::kNoise), ToneWave(48, 0.1, Wave::kNoise)};

  WeaponBundleParts club;
  club.record = WeaponSource(paths, "weapon_01.txt");
  club.sounds = {ToneWave(45, 0.1, Wave::kSquare)};

  PackMembers(paths, kWeaponArchive, WEAPON_COUNT, "w%02d.wpn",
              {{0, WeaponBundleBytes(stone, WeaponBundleKind::kWeapon)},
               {1, WeaponBundleBytes(club, WeaponBundleKind::kWeapon)}});
}

void BuildMagicArchive(const BuildPaths& paths) {
  WeaponBundleParts heal;
  heal.record = WeaponSource(paths, "magic_00.txt");
  heal.palette = PaletteFileEncode(RecordPalette());
  for (int k = 0; k < 4; ++k) {
    Canvas c(24, 24);
    for (int s = 0; s < 4; ++s) {
      const double a = (s * 90 + k * 20) * M_PI / 180;
      c.FillCircle(12 + static_cast<int>(std::lround(std::cos(a) * (4 + k * 2))),
                   12 + static_cast<int>(std::lround(std::sin(a) * (4 + k * 2))), 2, RecordHue(2, 39 - k * 5));
    }
    heal.frames.push_back(CentredSprite(c));
    heal.record.hitOrder[k] = k;
  }
  heal.record.hitSpriteCount = 4;
  heal.record.hitSpritesPerSize = 4;
  heal.record.hitFrames = 4;
  heal.sounds = {ToneWave(84, 0.25, Wave::kSine)};
  PackMembers(paths, kMagicArchive, MAGIC_COUNT, "m%02d.maz",
              {{0, WeaponBundleBytes(heal, WeaponBundleKind::kMagic)}, {kLevelUpMagic, LevelUpEffectBundle(paths)}});
}

void BuildSpriteSetArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kSpriteSetArchive, ARCHIVE_STORED);
  stage.Add(0, "list.txt", ReadSourceFile(paths.source / "records" / "sprite_set.txt"));
  int member = 1;
  for (int d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
    for (int f = 0; f < kUnitFramesPerDirection; ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "d%03d.spz", member);
      stage.Add(static_cast<uint32_t>(member++), name, AlternativeDeathFrame(f));
    }
  }
  stage.Pack();
}

}  // namespace content
