// The media folders and tables of the unit editor's working folder, cut from
// the content set's own members so that each, opened in the editor and saved
// unchanged, gives back its member: weapons 0 and 1 and magic 0 and 45 (a
// folder of palette, frames named by animation and sounds, with the bundle
// in it), tile set 0's fourteen doodads (palette, sprites and the doodad
// file), the item and upgrade tables, the editor's item icons and palette,
// and the name tables taken from the game's texts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/record_sources.h"
#include "platform/cp949/cp949.h"
#include "platform/records/packed.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/sprite_format/palette_file.h"
#include "world/map/doodad_file.h"
#include "world/records/table_files.h"

namespace content {

namespace {

namespace fs = std::filesystem;

void RosterPut(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string RosterMember(const BuildPaths& paths, const char* archive, uint32_t member) {
  const std::string path = (paths.out / archive).string();
  const int64_t size = ArchiveEntrySize(path, member);
  std::string bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
  if (size <= 0 || !ArchiveReadEntry(path, member, bytes.data())) {
    throw std::runtime_error(std::string(archive) + " member " + std::to_string(member) + " cannot be read");
  }
  return bytes;
}

std::span<const uint8_t> RosterBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
std::string RosterSlice(const std::string& s, const BundleSpan& span) { return s.substr(span.offset, span.size); }

// A weapon or magic bundle as its media folder: frames named a, b, c by the
// record's start, flight and hit counts (d for any beyond), then the bundle
// itself with the folder in its record.
void WriteWeaponFolder(const BuildPaths& paths, const fs::path& roster, const char* archive, uint32_t member,
                       WeaponBundleKind kind, const std::string& folder) {
  std::string bundle = RosterMember(paths, archive, member);
  WeaponBundleLayout layout;
  if (WeaponBundleParse(RosterBytes(bundle), kind, true, layout)) {
    throw std::runtime_error(std::string(archive) + " member " + std::to_string(member) + " does not parse");
  }
  const fs::path dir = roster / folder;
  if (layout.hasPalette) RosterPut(dir / "media.pnt", RosterSlice(bundle, layout.palette));
  const WeaponRecord& r = layout.record;
  const int32_t runs[3] = {r.startFrameCount, r.moveFrameCount, r.hitSpriteCount};
  size_t f = 0;
  for (int k = 0; k <= 3 && f < layout.frames.size(); ++k) {
    for (int32_t n = 0; (k == 3 || n < runs[k]) && f < layout.frames.size(); ++n, ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "%c%03d.spz", "abcd"[k], n);
      RosterPut(dir / name, RosterSlice(bundle, layout.frames[f]));
    }
  }
  for (size_t s = 0; s < layout.sounds.size(); ++s) {
    char name[32];  // "s", any index, ".wav"
    std::snprintf(name, sizeof name, "s%02zu.wav", s);
    RosterPut(dir / name, RosterSlice(bundle, layout.sounds[s]));
  }
  WeaponRecord record = r;
  std::string windowsFolder = folder;
  for (char& c : windowsFolder) c = c == '/' ? '\\' : c;
  plat::SetFieldText(record.dataFolder, windowsFolder);
  plat::StoreRecord(bundle.data(), record);
  RosterPut(dir / (std::string(plat::FieldText(record.name)) + (kind == WeaponBundleKind::kMagic ? ".maz" : ".wpn")), bundle);
}

void WriteDoodadFolder(const BuildPaths& paths, const fs::path& roster, uint32_t member) {
  const std::string bytes = RosterMember(paths, kTilesetArchive, member);
  DoodadFile file;
  if (DoodadFileParse(RosterBytes(bytes), file) != DoodadFileError::kNone || file.palettes.size() != 1) {
    throw std::runtime_error("doodad member " + std::to_string(member) + " is not one palette and its sprites");
  }
  std::string folder(plat::FieldText(file.record.folder));
  for (char& c : folder) c = c == '\\' ? '/' : c;
  const fs::path dir = roster / folder;
  RosterPut(dir / "doodad.pnt", std::string(reinterpret_cast<const char*>(file.palettes[0].data()), file.palettes[0].size()));
  for (size_t s = 0; s < file.sprites.size(); ++s) {
    char name[32];  // "s", any index, ".spz"
    std::snprintf(name, sizeof name, "s%02zu.spz", s);
    RosterPut(dir / name, std::string(reinterpret_cast<const char*>(file.sprites[s].bytes.data()), file.sprites[s].bytes.size()));
  }
  RosterPut(dir / (std::string(plat::FieldText(file.record.name)) + ".doo"), bytes.substr(0, file.used));
}

// A text of content/texts ("N<tab>text" lines) as an editor name table of
// its first `count` lines, in CP949.
std::string RosterNameTable(const BuildPaths& paths, const char* file, int count) {
  std::ifstream in(paths.source / "texts" / file);
  if (!in) throw std::runtime_error(std::string("cannot read texts/") + file);
  std::string table, line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const int n = std::stoi(line.substr(0, tab));
    if (n >= count) continue;
    std::string text = line.substr(tab + 1);
    std::erase(text, '"');
    table += std::to_string(n) + " = \"" + plat::cp949::FromUtf8(text) + "\"\n";
  }
  return table;
}

// The editor's item icons: one 38 x 38 picture a record, through the
// record palette.
std::string RosterItemIcons(int count) {
  std::string icons;
  for (int i = 0; i < count; ++i) {
    Canvas c(38, 38);
    c.FillRect(0, 0, 38, 38, RecordHue(i % 6, 4));
    c.FillCircle(19, 19, 9 + i % 7, RecordHue((i + 2) % 6, 20 + i % 20));
    c.FillRect(3, 3, 6, 6, 15);
    icons.append(reinterpret_cast<const char*>(c.pixels().data()), c.pixels().size());
  }
  return icons;
}

}  // namespace

void WriteRosterMedia(const BuildPaths& paths, const fs::path& roster) {
  WriteWeaponFolder(paths, roster, kWeaponArchive, 0, WeaponBundleKind::kWeapon, "Weapons/w00");
  WriteWeaponFolder(paths, roster, kWeaponArchive, 1, WeaponBundleKind::kWeapon, "Weapons/w01");
  WriteWeaponFolder(paths, roster, kMagicArchive, 0, WeaponBundleKind::kMagic, "Magic/m00");
  WriteWeaponFolder(paths, roster, kMagicArchive, kLevelUpMagic, WeaponBundleKind::kMagic, "Magic/m45");
  for (uint32_t d = 0; d < kTilesetDoodads; ++d) WriteDoodadFolder(paths, roster, kTilesetFirstMember + 1 + d);

  const std::string items = RosterMember(paths, kTableArchive, 2), upgrades = RosterMember(paths, kTableArchive, 0);
  RosterPut(roster / "Tables" / "Items.itm", items);
  RosterPut(roster / "Tables" / "Upgrades.upi", upgrades);
  const int itemCount = static_cast<int>(plat::LoadRecordAt<uint32_t>(items.data() + 4));
  const int upgradeCount = static_cast<int>(plat::LoadRecordAt<uint32_t>(upgrades.data() + 4));
  const fs::path data = roster / "RosterData";
  RosterPut(data / "_ItemNames.txt", RosterNameTable(paths, "item_names.txt", itemCount));
  RosterPut(data / "_ItemDesc.txt", RosterNameTable(paths, "item_descriptions.txt", itemCount));
  RosterPut(data / "_UpgradeNames.txt", RosterNameTable(paths, "upgrade_names.txt", upgradeCount));
  RosterPut(data / "_UpgradeDesc.txt", RosterNameTable(paths, "upgrade_descriptions.txt", upgradeCount));
  RosterPut(data / "_WeaponNames.txt", RosterNameTable(paths, "weapon_names.txt", WEAPON_COUNT));
  RosterPut(data / "_MagicNames.txt", RosterNameTable(paths, "magic_names.txt", MAGIC_COUNT));
  RosterPut(data / "Item.pnt", PaletteFileEncode(RecordPalette()));
  RosterPut(data / "Item.trt", RosterItemIcons(itemCount));
}

}  // namespace content
