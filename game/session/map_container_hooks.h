// What a map load and a save need of the rest of the game, and the steps
// that follow a load, as a table of calls the program fills at start-up.
// An empty entry does nothing (or answers as noted), so the map editor and
// tests fill only what they use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/media/map_media.h"
#include "platform/records/table_entries.h"

struct MapContainerHooks {
  // Session state read by a load. Null: no multiplayer game; no replay.
  bool (*multiplayerGame)() = nullptr;
  // During replay playback: the tribe of room slot 0 in the replay header.
  // Null or negative: no replay is playing.
  int32_t (*replayTribe)() = nullptr;

  // The 64-bit file time a save stamps (100 ns units since 1601). Null: the
  // system clock.
  uint64_t (*fileTimeNow)() = nullptr;

  // The map's tile set, read and checked after every member has passed (a
  // failure leaves nothing staged) and put in force with the rest. Null: the
  // world's tile set of the tile-set archive.
  bool (*tilesetStage)(int32_t set, std::string& reason) = nullptr;
  void (*tilesetCommit)() = nullptr;

  // The map's media: forgotten when a load commits (before the media owner
  // reads the new map's), then told the map's path; before a save, media
  // kept inside the file about to be replaced are copied out (false fails
  // the save). The map media module's own by default.
  void (*mediaReset)() = MapMediaReset;
  void (*mediaSetMapPath)(std::string_view path) = MapMediaSetMapPath;
  bool (*mediaExtractToTemp)(std::string_view path) = MapMediaExtractToTemp;

  // The steps after a commit, in this order: avatar production set-up; the
  // interface sprites of the local tribe (false fails the load); noting the
  // sprite and palette counts; the interface layout; the minimap image; the
  // animated cells cleared; then, after the path search is set up, the view,
  // the selection, the triggers' run-time state and the interface's pressed
  // button and hover state.
  void (*avatarProductionSetup)() = nullptr;
  bool (*interfaceLoad)(int32_t tribe) = nullptr;
  void (*noteStoreCounts)() = nullptr;
  void (*interfaceLayout)() = nullptr;
  void (*minimapBuild)() = nullptr;
  void (*animatedCellsClear)() = nullptr;
  void (*viewSetup)() = nullptr;
  void (*selectionClear)() = nullptr;
  void (*triggerStateClear)() = nullptr;
  void (*interfaceStateClear)() = nullptr;
};
TABLE_ENTRIES(MapContainerHooks, multiplayerGame, replayTribe, fileTimeNow, tilesetStage, tilesetCommit, mediaReset, mediaSetMapPath, mediaExtractToTemp, avatarProductionSetup, interfaceLoad, noteStoreCounts, interfaceLayout, minimapBuild, animatedCellsClear, viewSetup, selectionClear, triggerStateClear, interfaceStateClear)

extern MapContainerHooks gMapContainerHooks;
void MapContainerHooksReset();
