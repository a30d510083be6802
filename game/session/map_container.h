// Loading and saving the whole game world as a map or saved game (the
// container of map_members.h).
//
// A load reads every member into staging and checks it before anything in
// force changes: a container that fails any check is refused with the world,
// the stores and the current map as they were. Only then is everything put in
// force in one step that cannot fail, and the steps that follow a load run
// (map_container_hooks.h). A save writes a temporary file beside the target,
// flushes it and renames it over the target, so a failed save leaves the old
// file as it was and no temporary file behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs/names.h"

// The map in play: the container it was loaded from (the map media and the
// replay recorder read it again).
struct CurrentMap {
  std::string path;
  uint32_t first = 0;
  plat::fs::Origin origin = plat::fs::Origin::kLocal;
};
extern CurrentMap gCurrentMap;

// Loads the container at `path` (a name of the game folder; a name that came
// from a peer, a download or a replay with Origin::kOutside), its members read
// by index starting at `first`. True when the whole world was loaded. On a
// refusal MapContainerError() names the file and the reason.
bool LoadSavedGame(std::string_view path, uint32_t first, plat::fs::Origin origin = plat::fs::Origin::kLocal);

// Whether the last load went past the point where the world in force is
// replaced: a load that then fails has left a partly loaded world behind,
// while one refused before it left the game as it was.
bool MapLoadPastCommit();

// Writes the running game to `path` with `title` (cut to 31 bytes) as the
// map's title. False when the media cannot be set aside, a member cannot be
// written or the file cannot be put in place; MapContainerError() says which.
bool SaveGame(std::string_view path, std::string_view title);

// The map editor's save: the same container without the running game's
// values in the header; members 15 and 16 come from
// gMapMemberOwners.brushTables when it is set.
bool SaveEditedMap(std::string_view path, std::string_view title);

// During a save, the name its file is put in place as (the members are
// written into a temporary file first); empty otherwise.
std::string_view MapSaveTarget();

// The last load's or save's failure, as UTF-8: the file, then the reason.
const std::string& MapContainerError();

// The save slots: "Save\_Vk7_00.sav" to "Save\_Vk7_07.sav".
inline constexpr int32_t SAVE_SLOT_COUNT = 8;
std::string SaveSlotPath(int32_t slot);
