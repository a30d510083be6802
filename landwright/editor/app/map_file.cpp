#include "landwright/editor/app/map_file.h"

#include <cstring>
#include <memory>
#include <vector>

#include "game/session/map_container.h"
#include "game/session/map_member_owner.h"
#include "game/session/map_members.h"
#include "game/session/scenario_block.h"
#include "landwright/editor/app/map_placing.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/archive/archive_reader.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/map/map_layers.h"
#include "world/map/tileset.h"
#include "world/terrain_edit/brush_tables.h"

namespace {

std::string gError;
bool gBrushRead = false;
bool gHillRead = false;

// Members 15 and 16 as the editor keeps them: the brush tables whole. A
// member of at most four bytes is the game's placeholder (the lattice is
// then taken from the map's cells); any other size than the table's is
// refused.
class BrushTablesOwner : public MapMemberOwner {
 public:
  bool Stage(const MapStageView& view, std::string& reason) override {
    return DoodadsInTileset(view, reason) && StageOne(view, MAP_MEMBER_BRUSH_TABLE, BRUSH_TABLE_BYTES, brush_, brushRead_, reason) &&
           StageOne(view, MAP_MEMBER_HILL_TABLE, HILL_BRUSH_TABLE_BYTES, hill_, hillRead_, reason);
  }
  void Commit() override {
    if (brushRead_) std::memcpy(gBrushTable, brush_.data(), BRUSH_TABLE_BYTES);
    if (hillRead_) std::memcpy(gHillBrushTable, hill_.data(), HILL_BRUSH_TABLE_BYTES);
    gBrushRead = brushRead_;
    gHillRead = hillRead_;
    Discard();
  }
  void Discard() override {
    brush_ = {};
    hill_ = {};
  }
  bool Write(std::string_view archivePath) override {
    // The hill member is the lattice's first 66 x 132 points as they stand.
    HillBrushMap::StoreHillTable();
    return WriteBrushTable(archivePath) && WriteHillBrushTable(archivePath);
  }

 private:
  static bool StageOne(const MapStageView& view, uint32_t member, uint32_t size, std::vector<uint8_t>& out,
                       bool& read, std::string& reason) {
    std::string name;
    if (!view.source.ReadWhole(view.source.Indexed(member), out, name, reason)) return false;
    read = out.size() == size;
    if (read || out.size() <= MAP_PLACEHOLDER_SIZE) return true;
    reason = "member " + std::to_string(view.source.Indexed(member)) + " \"" + name + "\": " +
             std::to_string(out.size()) + " bytes, " + std::to_string(size) + " expected";
    return false;
  }

  // The object layer's decorations must be doodads of the tile set: the
  // editor looks each one's record up to draw, erase and fit it, and could not
  // restore the ground under one numbered past the set.
  static bool DoodadsInTileset(const MapStageView& view, std::string& reason) {
    std::vector<uint8_t> bytes;
    std::string name;
    const uint32_t member = view.source.Indexed(MAP_MEMBER_OBJECTS);
    if (!view.source.ReadWhole(member, bytes, name, reason)) return false;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
      uint32_t cell = 0;
      std::memcpy(&cell, bytes.data() + i, 4);
      const uint32_t doodad = (cell & OBJECT_PICTURE_MASK) / 4;
      if (ObjectKind(cell) != OBJECT_KIND_DECORATION || doodad < static_cast<uint32_t>(TILESET_DOODADS)) continue;
      reason = "member " + std::to_string(member) + " \"" + name + "\": cell " + std::to_string(i / 4) +
               " holds doodad " + std::to_string(doodad) + ", the tile set has " + std::to_string(TILESET_DOODADS);
      return false;
    }
    return true;
  }

  std::vector<uint8_t> brush_, hill_;
  bool brushRead_ = false, hillRead_ = false;
};

BrushTablesOwner gBrushTablesOwner;

}  // namespace

void MapFileInstall() { gMapMemberOwners.brushTables = &gBrushTablesOwner; }

bool SaveMapFile(std::string_view path, std::string_view title) {
  MapFileInstall();
  // The editor saves into a folder that is there; it makes none.
  const std::string_view folder = plat::fs::FolderPart(path);
  if (!folder.empty() && !plat::fs::IsFolder(GameFolder(), folder)) {
    gError = std::string(path) + ": its folder does not exist";
    return false;
  }
  const bool saved = SaveEditedMap(path, title);
  gError = saved ? std::string() : MapContainerError();
  return saved;
}

bool LoadMapFile(std::string_view path, uint32_t first) {
  MapFileInstall();
  const bool loaded = LoadSavedGame(path, first);
  gError = loaded ? std::string() : MapContainerError();
  return loaded;
}

bool MapFileBrushRead() { return gBrushRead; }
bool MapFileHillRead() { return gHillRead; }
const std::string& MapFileError() { return gError; }

MapFileCheck CheckMapFile(std::string_view path) {
  const int64_t size = ArchiveEntrySize(path, 0);
  if (size < 0) return MapFileCheck::kNoMember;
  // Only a member of the header's size is read (the size a file declares is
  // never allocated); only its magic and version are looked at.
  if (size != static_cast<int64_t>(sizeof(MapHeaderBlock))) return MapFileCheck::kUnreadable;
  std::vector<uint8_t> bytes(sizeof(MapHeaderBlock), 0);
  if (!ArchiveReadEntry(path, 0, bytes.data())) return MapFileCheck::kUnreadable;
  if (std::memcmp(bytes.data(), "VORN", 4) != 0) return MapFileCheck::kNotAMap;
  uint32_t version = 0;
  std::memcpy(&version, bytes.data() + 4, 4);
  return version == MAP_HEADER_VERSION ? MapFileCheck::kOk : MapFileCheck::kOtherVersion;
}

std::string MissingStartLocations() {
  std::string list;
  for (int32_t i = 0; i < gScenarioBlock.playerCount && i < PLAYER_COUNT; ++i) {
    if (gPlayerSlots.startLocations[i].x != -1) continue;
    list += (list.empty() ? "P" : ", P") + std::to_string(i);
  }
  return list;
}
