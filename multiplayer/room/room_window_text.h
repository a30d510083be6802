// The texts the room and Create Game windows draw in their panels: the room's
// "Game infos" lines, the Create Game window's map line, and a download
// indicator's figure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "multiplayer/room/room_records.h"

// The room's "Game infos" lines: the map title (" None" without one), the
// game type, the avatar limits in avatar games, and the map size and tile set.
std::vector<std::string> RoomGameInfoLines(const MapInfo& map, const RoomInfo& info);
// The Create Game window's last "Map infos" line: size, tile set and players.
std::string CreateGameMapLine(const MapFileInfo& file);
// What a download indicator shows: its percent, nothing once complete.
std::string RoomDownloadFigure(uint32_t percent);
