// What the Create Game window decides without drawing: the room's name, the
// map list of a folder, the room and map descriptions it hands the room, the
// check of its Create button by network mode, and its lobby request.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/room/map_info_reader.h"
#include "multiplayer/room/room_records.h"
#include "multiplayer/room/room_window_geometry.h"

inline constexpr uint32_t CREATE_GAME_NAME_MAX = 19, CREATE_GAME_PASSWORD_MAX = 9;
inline constexpr uint32_t CREATE_GAME_TEXT_LOCAL_NAME = 177;

// The name the window offers: menu text 177 in a local game, else the
// player's name followed by "'s Game"; at most 19 characters.
std::string CreateGameDefaultName(uint32_t mode, std::string_view playerName);

// One entry of the map list: folders (".." among them) are shown with a
// leading blank so that they sort before the maps.
struct MapListItem {
  std::string text;  // as listed
  std::string name;  // the entry's own name
  bool folder = false;
};
// The entries of `folder` (below the game folder) as the list shows them,
// sorted: folders, ".." unless `folder` is the maps root, and the files whose
// upper-cased name contains ".QVK". Hidden entries are left out.
std::vector<MapListItem> MapListFill(std::string_view folder, std::string_view root);
// The folder `item` leads to from `folder` (".." goes up one level).
std::string MapListOpenFolder(std::string_view folder, const MapListItem& item);

// The map description the room opens with, from the map read last.
struct CreateGameChoice {
  uint32_t gameType = 0;
  uint32_t screenSize = 0;
  std::string hostName;
  std::string createdAt;  // "h:mm AM"
};
MapInfo MapInfoBuild(const MapFileInfo& file, std::string_view root, const CreateGameChoice& choice);
// "h:mm AM" / "h:mm PM" of a 24-hour time, as the description carries it.
std::string CreateGameTimeText(int hour, int minute);

// The room description of a new room (`setup`: the map's players and forces,
// used by the force-grouped game type). `gameSpeed` is the setup's.
RoomInfo RoomInfoBuild(const MapInfo& map, std::string_view name, std::string_view password, uint32_t mode,
                       uint32_t gameSpeed, const MapInfoSetup& setup,
                       const RoomWindowGeometry& geometry = gRoomWindowGeometry);

// What the Create button leads to.
enum class CreateGameAction : uint8_t { kNothing, kRefuse, kLobbyRequest, kHost };
struct CreateGameVerdict {
  CreateGameAction action = CreateGameAction::kNothing;
  uint32_t text = 0;  // the menu text of a refusal
};
struct CreateGameRequest {
  bool mapValid = false;
  std::string_view name;
  uint32_t mode = 0;
  uint32_t gameType = 0;
  uint32_t mapFlag = 0;
  int32_t countersA = 0;  // A1 + A2
  int32_t countersB = 0;  // B1 + B2
};
CreateGameVerdict CreateGameCheck(const CreateGameRequest& r);

// Lobby request 25: the room's name and password, the host's address and
// TCP port, and the map description.
std::string CreateGameLobbyRequest(std::string_view name, std::string_view password, uint32_t hostAddress,
                                   uint16_t port, const MapInfo& map);
