/*
 * Unpacks the first members of a map archive into scratch blocks, checks them and copies a summary
 * into the caller's record. The two helpers fetch one member each, and ReadMapInfo runs them in
 * turn, stopping at the first failure. The busy mark goes up before anything is read and comes
 * down as the last step, so it separates a finished record from a half-filled one.
 */
#include "multiplayer/room/map_info_reader.h"

#include <cstring>
#include <memory>

#include "game/session/map_members.h"
#include "game/session/scenario_block.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/fs/file.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"

namespace {

// Member `index` of the map, exactly `size` bytes unpacked, into `out`.
bool ReadWhole(std::string_view path, uint32_t index, void* out, uint32_t size, plat::fs::Origin origin) {
  ArchiveReader reader;
  // ReadEntry is given no buffer length, so this exact match is what keeps the unpacked bytes
  // inside `out`.
  if (reader.EntrySize(path, index, origin) != static_cast<int64_t>(size)) return false;
  return reader.ReadEntry(path, index, out, origin);
}

// The forces of the map: its own member when present whole, else the
// defaults (every player in force 0). False when the member is there but
// cannot be read.
bool ReadForces(std::string_view path, ForceRecord (&forces)[FORCE_COUNT], plat::fs::Origin origin) {
  ArchiveReader reader;
  if (reader.EntrySize(path, MAP_MEMBER_US_FORCE, origin) != static_cast<int64_t>(sizeof forces)) {
    std::memset(forces, 0, sizeof forces);
    forces[0].members = 0xFF;
    return true;
  }
  return reader.ReadEntry(path, MAP_MEMBER_US_FORCE, forces, origin);
}

}  // namespace

// Clears the head alone: the path, tile set names, file size and map time keep whatever they held.
void MapFileInfoInit(MapFileInfo& info) {
  std::memset(&info.head, 0, sizeof info.head);
  info.busy = 1;
}

bool ReadMapInfo(MapFileInfo& info, std::string_view path, MapInfoSetup* setup, plat::fs::Origin origin) {
  for (uint32_t i = 0; i < MAP_INFO_TILE_SETS; ++i) info.tileSetNames[i] = MenuText(MAP_INFO_TILE_SET_TEXT + i);
  info.busy = 1;
  // Only the stored copy is cut to leave room for the terminator; the reads below still use the
  // whole `path`.
  const size_t kept = std::min(path.size(), sizeof info.path - 1);
  std::memcpy(info.path, path.data(), kept);
  info.path[kept] = '\0';

  // The header block is large: only its magic, version and map time are kept.
  auto header = std::make_unique<MapHeaderBlock>();
  auto properties = std::make_unique<MapPropertiesBlock>();
  auto scenario = std::make_unique<ScenarioBlock>();
  // The players and forces land here first, so `*setup` stays untouched when the map is refused.
  auto read = std::make_unique<MapInfoSetup>();
  if (!ReadWhole(path, MAP_MEMBER_HEADER, header.get(), sizeof *header, origin) ||
      !ReadWhole(path, MAP_MEMBER_PROPERTIES, properties.get(), sizeof *properties, origin) ||
      !ReadWhole(path, MAP_MEMBER_SCENARIO, scenario.get(), sizeof *scenario, origin) ||
      !ReadWhole(path, MAP_MEMBER_PLAYERS, &read->players, sizeof read->players, origin) ||
      !ReadForces(path, read->forces, origin)) {
    return false;
  }
  // Kept signed so that a negative count is refused too, before it bounds the loop and is narrowed
  // to a byte.
  const int32_t players = scenario->playerCount;
  if (players < 1 || players > static_cast<int32_t>(ROOM_SLOT_COUNT)) return false;
  for (int32_t p = 0; p < players; ++p) {
    const StartLocation& at = read->players.startLocations[p];
    if (at.x == -1 || at.y == -1) return false;
  }

  // The head is overwritten before its magic, version and tile set are tested, so after a false
  // return it may describe the refused map.
  MapInfoHead& h = info.head;
  std::memcpy(h.magic, header->magic, sizeof h.magic);
  h.version = header->version;
  std::memcpy(h.title, properties->title, sizeof h.title);
  std::memcpy(h.description, properties->description, sizeof h.description);
  h.playerCount = static_cast<uint8_t>(players);
  std::memset(h.zero361, 0, sizeof h.zero361);
  h.tileSet = properties->tileSet;
  h.mapFlag = properties->mapMark;
  h.width = static_cast<uint32_t>(properties->width);
  h.height = static_cast<uint32_t>(properties->height);
  if (std::memcmp(h.magic, ROOM_MAGIC, sizeof h.magic) != 0 || h.version != ROOM_MAP_VERSION ||
      h.tileSet >= MAP_INFO_TILE_SETS) {
    return false;
  }

  plat::fs::File file = plat::fs::OpenRead(GameFolder(), path, origin);
  // A file that does not open counts as -1 and is refused with the empty ones. The upper bound
  // protects the 32-bit field: 4294967296 bytes would be stored as 0.
  const long long size = file ? file.Size() : -1;
  if (size <= 0 || size > 0xFFFFFFFFll) return false;
  info.fileSize = static_cast<uint32_t>(size);
  std::memcpy(info.mapTime, header->mapTime, sizeof info.mapTime);
  if (setup) *setup = *read;
  info.busy = 0;
  return true;
}
