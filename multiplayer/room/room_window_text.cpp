/*
 * Builds the strings the room and Create Game windows show by joining menu texts, looked up by
 * number, with fields of the map and room records.
 */
#include "multiplayer/room/room_window_text.h"

#include <cstring>

#include "multiplayer/room/map_info_reader.h"
#include "multiplayer/room/room_model.h"
#include "multiplayer/skin/menu_text_table.h"
#include "w95_lib/text/line_fill.h"

namespace {

constexpr uint32_t kTextMap = 140, kTextType = 141, kTextAvatars = 241, kTextSize = 142;
constexpr uint32_t kTextTypeNames = 109, kTextMapSize = 131, kTextPlayers = 132;

// Stops at the field's size, so a text that fills its array without a terminator is still read
// within bounds.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string TileSetName(uint32_t tileSet) {
  // A tile set outside the known range gives an empty name and does not read a neighbouring menu
  // text.
  return tileSet < MAP_INFO_TILE_SETS ? MenuText(MAP_INFO_TILE_SET_TEXT + tileSet) : "";
}

}  // namespace

std::vector<std::string> RoomGameInfoLines(const MapInfo& map, const RoomInfo& info) {
  const std::string title = Field(map.head.title, sizeof map.head.title);
  std::vector<std::string> lines;
  lines.push_back(std::string(MenuText(kTextMap)) + " " + (title.empty() ? "None" : title));
  // An unknown type is treated as type 0, both for its name and for the avatar line. The names lie
  // in a row from text 109, so type 1 reads text 110.
  const uint32_t type = map.gameType < ROOM_GAME_TYPES ? map.gameType : 0;
  lines.push_back(std::string(MenuText(kTextType)) + MenuText(kTextTypeNames + type));
  // Avatar games get four lines instead of three, which is why RoomWindowPaint can divide its box
  // by four.
  if (RoomGameTypeOf(type).avatars) {
    lines.push_back(FillLine(MenuText(kTextAvatars), {info.avatarCount, info.avatarMaxLevel}));
  }
  lines.push_back(std::string(MenuText(kTextSize)) + std::to_string(map.head.width) + "x" +
                  std::to_string(map.head.height) + "  " + Field(map.tileSetName, sizeof map.tileSetName) + " ");
  return lines;
}

std::string CreateGameMapLine(const MapFileInfo& file) {
  return std::string(MenuText(kTextMapSize)) + " " + std::to_string(file.head.width) + "x" +
         std::to_string(file.head.height) + " " + TileSetName(file.head.tileSet) + "  " + MenuText(kTextPlayers) +
         std::to_string(file.head.playerCount);
}

// 99 gives "99", while 100 and anything above gives an empty string.
std::string RoomDownloadFigure(uint32_t percent) { return percent >= 100 ? "" : std::to_string(percent); }
