// The unit editor's working folder beside the content set: the RosterData
// name tables, category file and marker archives, and for each sample unit
// type its data folder (palette and frames in SPR, sounds in SOUND, named by
// the editor's prefixes) with its record file, so that the editor catalogues
// each type back into the bundle the unit archive carries.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/record_sources.h"
#include "platform/records/packed.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/sprite_format/palette_file.h"
#include "world/records/unit_bundle.h"

namespace content {

namespace {

constexpr const char* kRosterActionPrefix[UNIT_ACTION_COUNT] = {"g",  "m",   "a",   "d",   "bg", "bme", "bmf",
                                                                "bge", "bgf", "rep", "ra", "mak", "rc",  "rd"};
constexpr const char* kRosterSoundPrefix[UNIT_SOUND_KIND_COUNT] = {"s", "m", "a", "l", "d", "b", "w", "r", "x"};

void WriteRosterFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string Part(const std::string& bundle, const BundleSpan& span) { return bundle.substr(span.offset, span.size); }

// The frames of each direction: the differences of the direction starts,
// the rest of the action's frames going to the first direction that starts
// where the last one does (so an action drawn in direction 0 only keeps it).
std::vector<int32_t> DirectionCounts(const UnitTypeRecord& r, int32_t action, int32_t frames) {
  std::vector<int32_t> counts(UNIT_DIRECTION_COUNT, 0);
  for (int32_t d = 0; d + 1 < UNIT_DIRECTION_COUNT; ++d) {
    counts[d] = std::max(r.directionStart[action][d + 1] - r.directionStart[action][d], 0);
  }
  int32_t rest = frames;
  for (int32_t c : counts) rest -= c;
  for (int32_t d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
    if (r.directionStart[action][d] == r.directionStart[action][UNIT_DIRECTION_COUNT - 1]) {
      counts[d] += rest;
      break;
    }
  }
  return counts;
}

// The stem of a sample type's files.
std::string Stem(int type) {
  char stem[16];
  std::snprintf(stem, sizeof stem, "u%03d", type);
  return stem;
}

void WriteUnit(const std::filesystem::path& roster, int type, const std::string& bundle) {
  UnitBundleLayout layout;
  const auto* bytes = reinterpret_cast<const uint8_t*>(bundle.data());
  if (UnitBundleParse(std::span(bytes, bundle.size()), true, layout).error != BundleError::kNone) {
    throw std::runtime_error("sample unit " + std::to_string(type) + ": its bundle does not parse");
  }
  const std::filesystem::path folder = roster / "Units" / Stem(type);
  WriteRosterFile(folder / "SPR" / "unit.pnt", Part(bundle, layout.palette));
  for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
    const std::vector<int32_t> counts =
        DirectionCounts(layout.record, a, static_cast<int32_t>(layout.frames[a].size()));
    size_t next = 0;
    for (int32_t d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
      for (int32_t f = 0; f < counts[d]; ++f) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%d%02d.spz", kRosterActionPrefix[a], d, f);
        WriteRosterFile(folder / "SPR" / name, Part(bundle, layout.frames[a][next++]));
      }
    }
  }
  std::filesystem::create_directories(folder / "SOUND");
  for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
    for (size_t n = 0; n < layout.sounds[s].size(); ++n) {
      char name[40];
      std::snprintf(name, sizeof name, "%s%02zu.wav", kRosterSoundPrefix[s], n);
      WriteRosterFile(folder / "SOUND" / name, Part(bundle, layout.sounds[s][n]));
    }
  }
  UnitTypeRecord record = layout.record;
  plat::SetFieldText(record.dataFolder, "Units\\" + Stem(type));
  WriteRosterFile(folder / (Stem(type) + ".rmd"), plat::RecordBytes(record));
}

// Selection circles 0-63, fires (9 kinds of 63 frames) and explosions (5
// kinds of 19), each kind after its palette.
void WriteMarkers(const std::filesystem::path& data) {
  const std::string palette = PaletteFileEncode(RecordPalette());
  ArchiveStage cursor(data, "0Cursor.qvc", ARCHIVE_STORED);
  cursor.Add(0, "pal.pnt", palette);
  for (int i = 0; i < 64; ++i) {
    Canvas c(8 + i, 4 + i / 2);
    for (int x = 0; x < 8 + i; ++x) {
      c.Set(x, 0, 250);
      c.Set(x, 3 + i / 2, 250);
    }
    cursor.Add(static_cast<uint32_t>(1 + i), "c" + std::to_string(i) + ".spz", CentredSprite(c));
  }
  cursor.Pack();
  // Kind k: its palette at member k x (frames + 1), then its frames.
  auto kinds = [&](const char* archive, int count, int frames, const char* letter, int size, auto draw) {
    ArchiveStage stage(data, archive, ARCHIVE_STORED);
    for (int kind = 0; kind < count; ++kind) {
      const int first = kind * (frames + 1);
      stage.Add(static_cast<uint32_t>(first), "p" + std::to_string(kind) + ".pnt", palette);
      for (int f = 0; f < frames; ++f) {
        Canvas c(size, size);
        draw(c, kind, f);
        stage.Add(static_cast<uint32_t>(first + 1 + f), letter + std::to_string(first + f) + ".spz", CentredSprite(c));
      }
    }
    stage.Pack();
  };
  kinds("0Burning.qvc", 9, 63, "f", 16, [](Canvas& c, int kind, int f) {
    c.FillCircle(6, 10 - (f % 6), 3 + (f + kind) % 3, RecordHue(kind % 6, 30 - f % 10));
  });
  kinds("0Explosion.qvc", 5, 19, "e", 24,
        [](Canvas& c, int kind, int f) { c.FillCircle(12, 12, 2 + f / 2, RecordHue(kind, 35 - f)); });
}

}  // namespace

void BuildRosterFolder(const BuildPaths& paths, const std::filesystem::path& roster) {
  std::map<int, std::string> bundles = UnitArchiveMembers(paths);
  bundles.erase(1);  // the record-only type has no pictures to edit
  std::string fileList, unitNames, menuUnits, menuBuildings;
  for (const auto& [type, bundle] : bundles) {
    WriteUnit(roster, type, bundle);
    UnitBundleLayout layout;
    UnitBundleParse(std::span(reinterpret_cast<const uint8_t*>(bundle.data()), bundle.size()), false, layout, false);
    fileList += std::to_string(type) + " = \"" + Stem(type) + "\\" + Stem(type) + "\"\n";
    unitNames += std::to_string(type) + " = \"" + std::string(plat::FieldText(layout.record.name)) + "\"\n";
    (layout.record.unitKind == 2 ? menuBuildings : menuUnits) += " " + std::to_string(type);
  }
  fileList += "170 = \"Units\\\"\n171 = \".rmd\"\n172 = \".chr\"\n";
  const std::filesystem::path data = roster / "RosterData";
  WriteRosterFile(data / "_UnitFileList.txt", fileList);
  WriteRosterFile(data / "_UnitNames.txt", "; unit and building types\n" + unitNames + "169 = \"\"\n");
  WriteRosterFile(data / "_LeftViewMenu.txt",
            "; the editor's categories\n"
            "0, \"Units\", CHARACTER" + menuUnits + " -1\n"
            "0, \"Buildings\", CHARACTER" + menuBuildings + " -1\n"
            "0, \"Building page\", BUILDING\n0, \"Weapons\", WEAPON\n0, \"Magic\", MAGIC\n0, \"Items\", ITEM\n"
            "0, \"Upgrades\", UPGRADE\n0, \"Doodads\", DOODAD\n0, \"Misc\", MISC\n");
  WriteMarkers(data);
  WriteRosterMedia(paths, roster);
}

}  // namespace content
