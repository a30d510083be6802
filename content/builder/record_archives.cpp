// The record archives: "VK7_09.QVC" unit bundles (member = type),
// "VK7_12.QVC" weapon bundles, "VK7_11.QVC" magic bundles and "VK7_20.QVC"
// the alternative death frames. Records are written as text in records/ and
// completed here with what follows from the pictures and sounds the builder
// makes: frame and sound counts, direction starts and animation orders. Every
// bundle is checked and written by the record module's writers and stored
// uncompressed, since the game reads the sounds in place.
//
// Type 0 is a worker with pictures for all 14 actions (8 directions, 2
// frames each) and a sound of each of the 9 kinds; type 1 is a record
// without a bundle; type 96 a building. Weapon 0 flies with frames, weapon
// 1 strikes without any; magic 0 heals. The other members are empty.
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/synth.h"
#include "content/members/content_members.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/wave_format/wave_format.h"
#include "world/records/record_fields.h"
#include "world/records/unit_bundle.h"
#include "world/records/weapon_bundle.h"

namespace content {

namespace {

constexpr uint32_t kRate = 22050;
constexpr int kFramesPerDirection = 2;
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

UnitTypeRecord UnitSource(const BuildPaths& paths, const char* file) {
  UnitTypeRecord r{};
  r.version = UNIT_TYPE_VERSION;
  return RecordFromSource(paths, file, UnitTypeRecordFields(), r);
}

WeaponRecord WeaponSource(const BuildPaths& paths, const char* file) {
  WeaponRecord r{};
  r.version = WEAPON_VERSION;
  return RecordFromSource(paths, file, WeaponRecordFields(), r);
}

// Palette of the record pictures: 1-15 greys, then six hues of 40 shades.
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

// Shade `s` (0-39) of hue `h` (0-5).
uint8_t Hue(int h, int s) { return static_cast<uint8_t>(16 + (h % 6) * 40 + std::clamp(s, 0, 39)); }

std::string SpriteOf(const Canvas& c) { return CanvasSprite(c, -c.width() / 2, -c.height() / 2); }

// A figure facing direction `d` (0 north, clockwise), in the colour of the
// action, in the pose of `frame`; death frames sink, alternative ones as a
// cross.
std::string UnitFrame(int action, int d, int frame, bool alternative = false) {
  Canvas c(28, 28);
  const int hue = action % 6;
  if (action == UNIT_DEATH_ACTION) {
    const int r = 10 - frame * 4;
    if (alternative) {
      for (int k = -r; k <= r; ++k) {
        c.FillRect(14 + k - 1, 14 + k - 1, 3, 3, Hue(5, 20 + frame * 8));
        c.FillRect(14 + k - 1, 14 - k - 1, 3, 3, Hue(5, 20 + frame * 8));
      }
    } else {
      c.FillCircle(14, 14 + frame * 3, r, Hue(0, 30 - frame * 10));
    }
    return SpriteOf(c);
  }
  const double angle = d * M_PI / 4;
  const int bob = frame == 0 ? 0 : 1;
  c.FillCircle(14, 14 + bob, 9, Hue(hue, 25 + action));
  c.FrameRect(5, 5 + bob, 19, 19, 3);
  const int nx = 14 + static_cast<int>(std::lround(std::sin(angle) * 9));
  const int ny = 14 + bob - static_cast<int>(std::lround(std::cos(angle) * 9));
  c.FillCircle(nx, ny, 3, 15);
  return SpriteOf(c);
}

std::string BuildingFrame(int action, int frame) {
  Canvas c(128, 96);
  if (action == UNIT_DEATH_ACTION) {
    for (int k = 0; k < 6; ++k) c.FillRect(10 + k * 19, 60 + (k % 3) * 6, 14, 20, Hue(5, 10 + k * 3));
    return SpriteOf(c);
  }
  c.FillRect(8, 30, 112, 60, Hue(5, 24));
  c.FrameRect(8, 30, 112, 60, 2);
  for (int k = 0; k < 4; ++k) c.FillRect(12 + k * 26, 12 - k % 2, 24, 20, Hue(0, 20 + k));
  if (action == 11) c.FillCircle(100, 20 - frame * 4, 6 + frame, 12);  // smoke of the work animation
  return SpriteOf(c);
}

std::string Tone(int pitch, double seconds, Wave wave) {
  Track t(kRate, seconds + 0.02);
  t.Add({.length = seconds, .hertz = NoteHertz(pitch), .endHertz = NoteHertz(pitch - 5), .level = 0.6,
         .release = seconds / 2, .wave = wave});
  return WaveBuild(1, kRate, 16, SampleBytes(t.Mono(0.6)));
}

std::string Write(const UnitBundleParts& parts) {
  std::string out;
  if (const BundleIssue issue = UnitBundleWrite(parts, out)) throw std::runtime_error(BundleIssueText(issue));
  return out;
}

std::string Write(const WeaponBundleParts& parts, WeaponBundleKind kind) {
  std::string out;
  if (const BundleIssue issue = WeaponBundleWrite(parts, kind, out)) throw std::runtime_error(BundleIssueText(issue));
  return out;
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

UnitBundleParts Worker(const BuildPaths& paths) {
  UnitBundleParts p;
  p.record = UnitSource(paths, "unit_000.txt");
  p.palette = PaletteFileEncode(RecordPalette());
  for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
    for (int d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
      p.record.directionStart[a][d] = d * kFramesPerDirection;
      for (int f = 0; f < kFramesPerDirection; ++f) p.frames[a].push_back(UnitFrame(a, d, f));
    }
    p.record.aniLength[a] = kFramesPerDirection;
    for (int f = 0; f < kFramesPerDirection; ++f) p.record.aniSequence[a][f] = f;
  }
  for (int s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) p.sounds[s].push_back(Tone(64 + s * 2, 0.12, Wave::kTriangle));
  p.record.spriteFileCount = UNIT_ACTION_COUNT * UNIT_DIRECTION_COUNT * kFramesPerDirection;
  p.record.soundFileCount = UNIT_SOUND_KIND_COUNT;
  return p;
}

UnitBundleParts Longhouse(const BuildPaths& paths) {
  UnitBundleParts p;
  p.record = UnitSource(paths, "unit_096.txt");
  p.palette = PaletteFileEncode(RecordPalette());
  p.frames[0] = {BuildingFrame(0, 0)};
  p.frames[UNIT_DEATH_ACTION] = {BuildingFrame(UNIT_DEATH_ACTION, 0)};
  p.frames[11] = {BuildingFrame(11, 0), BuildingFrame(11, 1)};
  p.record.aniLength[0] = 1;
  p.record.aniLength[11] = 2;
  p.record.aniSequence[11][1] = 1;
  p.sounds[0] = {Tone(52, 0.2, Wave::kSquare)};
  p.record.spriteFileCount = 4;
  p.record.soundFileCount = 1;
  return p;
}

}  // namespace

void BuildUnitArchive(const BuildPaths& paths) {
  UnitTypeRecord recordOnly = UnitSource(paths, "unit_000.txt");
  plat::SetFieldText(recordOnly.name, "Worker without pictures");
  PackMembers(paths, kUnitArchive, UNIT_TYPE_COUNT, "u%03d.chr",
              {{0, Write(Worker(paths))},
               {1, std::string(plat::RecordBytes(recordOnly))},
               {96, Write(Longhouse(paths))}});
}

void BuildWeaponArchive(const BuildPaths& paths) {
  WeaponBundleParts stone;
  stone.record = WeaponSource(paths, "weapon_00.txt");
  stone.palette = PaletteFileEncode(RecordPalette());
  for (int d = 0; d < 8; ++d) {
    Canvas c(9, 9);
    c.FillCircle(4, 4, 3, Hue(5, 30));
    c.Set(4 + static_cast<int>(std::lround(std::sin(d * M_PI / 4) * 4)),
          4 - static_cast<int>(std::lround(std::cos(d * M_PI / 4) * 4)), 15);
    stone.frames.push_back(SpriteOf(c));
    stone.record.moveOrder[d] = d;
  }
  for (int k = 0; k < 3; ++k) {
    Canvas c(17, 17);
    c.FillCircle(8, 8, 3 + k * 2, Hue(1, 35 - k * 10));
    stone.frames.push_back(SpriteOf(c));
    stone.record.hitOrder[k] = 8 + k;
  }
  stone.record.moveFrameCount = 8;
  stone.record.hitSpriteCount = 3;
  stone.record.hitSpritesPerSize = 3;
  stone.record.moveFrames = 8;
  stone.record.hitFrames = 3;
  stone.sounds = {Tone(76, 0.08, Wave::kNoise), Tone(48, 0.1, Wave::kNoise)};

  WeaponBundleParts club;
  club.record = WeaponSource(paths, "weapon_01.txt");
  club.sounds = {Tone(45, 0.1, Wave::kSquare)};

  PackMembers(paths, kWeaponArchive, WEAPON_COUNT, "w%02d.wpn",
              {{0, Write(stone, WeaponBundleKind::kWeapon)}, {1, Write(club, WeaponBundleKind::kWeapon)}});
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
                   12 + static_cast<int>(std::lround(std::sin(a) * (4 + k * 2))), 2, Hue(2, 39 - k * 5));
    }
    heal.frames.push_back(SpriteOf(c));
    heal.record.hitOrder[k] = k;
  }
  heal.record.hitSpriteCount = 4;
  heal.record.hitSpritesPerSize = 4;
  heal.record.hitFrames = 4;
  heal.sounds = {Tone(84, 0.25, Wave::kSine)};
  PackMembers(paths, kMagicArchive, MAGIC_COUNT, "m%02d.maz", {{0, Write(heal, WeaponBundleKind::kMagic)}});
}

void BuildSpriteSetArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kSpriteSetArchive, ARCHIVE_STORED);
  stage.Add(0, "list.txt", ReadSourceFile(paths.source / "records" / "sprite_set.txt"));
  int member = 1;
  for (int d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
    for (int f = 0; f < kFramesPerDirection; ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "d%03d.spz", member);
      stage.Add(static_cast<uint32_t>(member++), name, UnitFrame(UNIT_DEATH_ACTION, d, f, true));
    }
  }
  stage.Pack();
}

}  // namespace content
