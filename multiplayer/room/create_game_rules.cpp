/*
 * Turns the window's choices into plain data: a default room name, a sorted folder listing, the
 * map and room descriptions, a verdict on the create request and the lobby packet. The functions
 * keep no state between calls, though they read the menu texts, the game folder and, by default,
 * the shared geometry. MapInfoBuild comes first in the chain, as its result feeds both
 * RoomInfoBuild and CreateGameLobbyRequest. Text goes into fixed-size record fields through
 * CopyCut, which cuts what is too long.
 */
#include "multiplayer/room/create_game_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "multiplayer/net/lobby_records.h"
#include "multiplayer/room/room_model.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/services/game_folder.h"

RoomWindowGeometry gRoomWindowGeometry;

namespace {

constexpr uint32_t kTextNoMap = 57, kTextNoName = 58, kTextCounters = 0, kTextMapFlag = 101, kTextRefused = 105;
constexpr uint32_t kTextHalfFirst = 103, kTextHalfSecond = 104, kTextObservers = 99;
constexpr uint32_t kColourCaption = 0xFAFAFA, kColourObservers = 0x00FAFA;
constexpr uint32_t kAllowAll = ROOM_ALLOW_PLAYER | ROOM_ALLOW_OPEN | ROOM_ALLOW_CLOSED | ROOM_ALLOW_COMPUTER;
constexpr uint32_t kAllowHuman = ROOM_ALLOW_PLAYER | ROOM_ALLOW_OPEN | ROOM_ALLOW_CLOSED;
// Five low bits, one for each tribe; a slot whose tribe the map fixes gets a single bit instead.
constexpr uint32_t kTribesAll = 0x1F;
constexpr uint32_t kMapFlagRanked = 2;

// Copies at most `most` bytes and never more than N - 1, so the field always ends in a zero. The
// whole field is cleared first, which leaves no stale bytes in a record sent as raw memory; `from`
// must therefore not overlap `to`.
template <size_t N>
void CopyCut(char (&to)[N], std::string_view from, size_t most) {
  const size_t n = std::min({from.size(), most, N - 1});
  std::memset(to, 0, N);
  std::memcpy(to, from.data(), n);
}

std::string Upper(std::string_view s) {
  std::string u(s);
  // The cast to unsigned char is required: toupper on a negative char is undefined.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Group 1 of a two-group room starts `rows` rows below the first slot row.
int32_t SecondGroupY(const RoomWindowGeometry& g, uint32_t rows) {
  return g.slotRow.y + 5 + static_cast<int32_t>(rows) * g.rowHeight;
}

}  // namespace

std::string CreateGameDefaultName(uint32_t mode, std::string_view playerName) {
  std::string name = mode == ROOM_MODE_LOCAL ? std::string(MenuText(CREATE_GAME_TEXT_LOCAL_NAME))
                                             : std::string(playerName) + "'s Game";
  // The cut counts the suffix too: a 14-letter player name plus the 7 characters of "'s Game"
  // makes 21, so the last two are dropped and the name ends in "'s Ga".
  if (name.size() > CREATE_GAME_NAME_MAX) name.resize(CREATE_GAME_NAME_MAX);
  return name;
}

std::vector<MapListItem> MapListFill(std::string_view folder, std::string_view root) {
  std::vector<MapListItem> items;
  // Compared without regard to case, so the root spelled differently still gets no way up.
  if (Upper(folder) != Upper(root)) items.push_back({" ..", "..", true});
  const auto entries = plat::fs::ListDirectory(GameFolder(), folder);
  // A folder that can't be listed is no error: the result then holds just "..", or nothing at the
  // root.
  if (entries) {
    for (const plat::fs::DirEntry& e : *entries) {
      // Also drops any "." and ".." the listing returns, so the entry added above stays the only
      // way up.
      if (e.name.empty() || e.name[0] == '.') continue;
      if (e.is_folder)
        items.push_back({" " + e.name, e.name, true});
      else if (Upper(e.name).find(".QVK") != std::string::npos)
        items.push_back({e.name, e.name, false});
    }
  }
  // Compares bytes, so upper-case names come before lower-case ones: "Zeta.qvk" precedes
  // "alpha.qvk".
  std::stable_sort(items.begin(), items.end(), [](const MapListItem& a, const MapListItem& b) { return a.text < b.text; });
  return items;
}

std::string MapListOpenFolder(std::string_view folder, const MapListItem& item) {
  if (!item.folder) return std::string(folder);
  if (item.name == "..") {
    // "maps\duel" becomes "maps"; a path without a backslash becomes empty.
    const size_t cut = folder.find_last_of('\\');
    return std::string(cut == std::string_view::npos ? std::string_view() : folder.substr(0, cut));
  }
  return std::string(folder) + "\\" + item.name;
}

std::string CreateGameTimeText(int hour, int minute) {
  // Hours 0 and 12 both show as 12: 0:05 gives "12:05 AM", 12:05 gives "12:05 PM" and 13:05 gives
  // "1:05 PM".
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d %s", h12, minute % 60, hour < 12 ? "AM" : "PM");
  return text;
}

MapInfo MapInfoBuild(const MapFileInfo& file, std::string_view root, const CreateGameChoice& choice) {
  MapInfo m{};
  m.head = file.head;
  // A tile set number beyond the table leaves the name empty, as the record starts zeroed.
  if (file.head.tileSet < MAP_INFO_TILE_SETS) CopyCut(m.tileSetName, MenuText(MAP_INFO_TILE_SET_TEXT + file.head.tileSet), 31);
  const std::string_view path(file.path);
  // Drops as many characters as `root` has without comparing them, so the path must begin with
  // that root. "maps\duel.qvk" under "maps" becomes "\duel.qvk", with the backslash kept.
  CopyCut(m.path, path.size() >= root.size() ? path.substr(root.size()) : path, 255);
  m.fileSize = file.fileSize;
  std::memcpy(m.mapTime, file.mapTime, sizeof m.mapTime);
  m.gameType = choice.gameType;
  m.screenSize = choice.screenSize;
  CopyCut(m.hostName, choice.hostName, 31);
  CopyCut(m.createdAt, choice.createdAt, 11);
  return m;
}

// Fills every slot with defaults for the mode first, then lets the game type's group rule override
// them, and last takes computers away where the type has none.
RoomInfo RoomInfoBuild(const MapInfo& map, std::string_view name, std::string_view password, uint32_t mode,
                       uint32_t gameSpeed, const MapInfoSetup& setup, const RoomWindowGeometry& g) {
  RoomInfo r{};
  CopyCut(r.name, name, CREATE_GAME_NAME_MAX);
  CopyCut(r.password, password, CREATE_GAME_PASSWORD_MAX);
  r.receiverSlot = 0;
  // The bar runs opposite to the speed: speed 4 gives 11. Clamping first keeps a speed above 15
  // from wrapping the unsigned subtraction; it gives 0.
  r.speedBar = 15 - std::min<uint32_t>(gameSpeed, 15);
  r.slotCount = std::min<uint32_t>(map.head.playerCount, ROOM_SLOT_COUNT);
  r.groupCount = 1;
  r.groupY[0] = static_cast<uint32_t>(g.heading.y);
  CopyCut(r.groupCaption[0], r.name, 31);
  r.groupColour[0] = kColourCaption;
  const bool local = mode == ROOM_MODE_LOCAL;
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) {
    r.slotGroup[s] = 0;
    if (local) {
      r.slotState[s] = s == 0 ? ROOM_SLOT_OPEN : ROOM_SLOT_COMPUTER;
      r.allowedStates[s] = s == 0 ? ROOM_ALLOW_PLAYER | ROOM_ALLOW_CLOSED | ROOM_ALLOW_COMPUTER
                                  : ROOM_ALLOW_CLOSED | ROOM_ALLOW_COMPUTER;
    } else {
      r.slotState[s] = ROOM_SLOT_OPEN;
      r.allowedStates[s] = kAllowAll;
    }
    r.tribe[s] = ROOM_TRIBE_RANDOM;
    r.allowedTribes[s] = kTribesAll;
  }
  const auto removeComputers = [&r] {
    for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) r.allowedStates[s] &= ~ROOM_ALLOW_COMPUTER;
  };
  const uint32_t type = map.gameType;
  switch (RoomGameTypeOf(type).groups) {
    case RoomGroupRule::kTwoHalves:
      r.groupCount = 2;
      // With 6 slots the first group gets 6 / 2 = 3 rows, slots 0 to 2, and slots from 3 up join
      // group 1. An odd count puts the extra slot in the second group.
      r.groupY[1] = static_cast<uint32_t>(SecondGroupY(g, r.slotCount / 2));
      r.groupColour[1] = kColourCaption;
      CopyCut(r.groupCaption[0], MenuText(kTextHalfFirst), 31);
      CopyCut(r.groupCaption[1], MenuText(kTextHalfSecond), 31);
      for (uint32_t s = r.slotCount / 2; s < ROOM_SLOT_COUNT; ++s) r.slotGroup[s] = 1;
      break;
    case RoomGroupRule::kMapForces: {
      // Counted again from zero, because only forces with at least one slot in use count as
      // groups.
      r.groupCount = 0;
      r.receiverSlot = 0;
      // The first slot of type 0 becomes the receiver; slot 0 remains if there is none.
      for (uint32_t s = 0; s < r.slotCount; ++s) {
        if (setup.players.types[s] == 0) {
          r.receiverSlot = s;
          break;
        }
      }
      int32_t y = g.heading.y;
      for (uint32_t f = 0; f < ROOM_GROUP_COUNT; ++f) {
        const ForceRecord& force = setup.forces[f];
        uint32_t rows = 0;
        for (uint32_t s = 0; s < r.slotCount; ++s) {
          // `members` is a bit mask by slot: 5 means slots 0 and 2. A slot in no force keeps group
          // 0 and its defaults.
          if ((force.members >> s & 1) == 0) continue;
          ++rows;
          r.slotGroup[s] = f;
          const bool computer = setup.players.types[s] == 1;
          r.slotState[s] = computer ? ROOM_SLOT_COMPUTER : ROOM_SLOT_OPEN;
          r.allowedStates[s] = computer ? ROOM_ALLOW_COMPUTER : kAllowHuman;
          const int32_t t = setup.players.tribes[s];
          // A tribe outside the fixed range means a free choice. A fixed tribe 2 allows only 1 <<
          // 2 = 4.
          const bool chosen = t < 0 || t >= static_cast<int32_t>(ROOM_TRIBE_RANDOM);
          r.tribe[s] = chosen ? ROOM_TRIBE_RANDOM : static_cast<uint32_t>(t);
          r.allowedTribes[s] = chosen ? kTribesAll : 1u << t;
        }
        CopyCut(r.groupCaption[f], std::string_view(force.name, strnlen(force.name, sizeof force.name)), 31);
        r.groupColour[f] = kColourCaption;
        // An empty force keeps its caption but takes no space, so the next one moves up. Groups
        // stay indexed by force number.
        if (rows == 0) continue;
        ++r.groupCount;
        r.groupY[f] = static_cast<uint32_t>(y);
        y += (g.slotRow.y - g.heading.y) + static_cast<int32_t>(rows) * g.rowHeight;
      }
      break;
    }
    case RoomGroupRule::kMapPlusObservers:
      // Players get at most 7 slots and the remaining ones go to observers: a 4-player map leaves
      // slots from 4 up.
      if (r.slotCount > 7) r.slotCount = 7;
      r.groupCount = 2;
      r.groupY[1] = static_cast<uint32_t>(SecondGroupY(g, r.slotCount));
      r.groupColour[1] = kColourObservers;
      CopyCut(r.groupCaption[1], MenuText(kTextObservers), 31);
      for (uint32_t s = r.slotCount; s < ROOM_SLOT_COUNT; ++s) {
        r.slotState[s] = ROOM_SLOT_OPEN;
        r.allowedStates[s] = kAllowHuman;
        r.slotGroup[s] = 1;
      }
      // Widened only now, since the second group's position and the loop above need the player
      // count.
      r.slotCount = ROOM_SLOT_COUNT;
      break;
    case RoomGroupRule::kOneGroup:
      break;
  }
  // Must follow the switch, because the map forces rule writes allowedStates anew.
  if (!RoomGameTypeOf(type).computers) removeComputers();
  return r;
}

// The first failing test decides the message, so the order matters: map, name, mode, game type,
// then the lobby's own conditions.
CreateGameVerdict CreateGameCheck(const CreateGameRequest& q) {
  using A = CreateGameAction;
  if (!q.mapValid) return {A::kRefuse, kTextNoMap};
  if (q.name.empty()) return {A::kRefuse, kTextNoName};
  const RoomGameType& type = RoomGameTypeOf(q.gameType);
  if (q.mode > ROOM_MODE_LOCAL || q.mode == 4 || q.mode == 5) return {A::kNothing, 0};
  // The mode was bounded above, which keeps the shift in range; mode 2 tests the bit of value 4.
  if (q.gameType >= ROOM_GAME_TYPES || (type.refusedModes >> q.mode & 1) != 0) return {A::kRefuse, kTextRefused};
  if (RoomModeLobby(q.mode)) {
    // lobbyCounters picks the total to test: 1 takes A, any other nonzero value takes B, and 0
    // skips both the counter and the map flag test.
    const int32_t counters = type.lobbyCounters == 1 ? q.countersA : q.countersB;
    if (type.lobbyCounters != 0 && counters < 10) return {A::kRefuse, kTextCounters};
    if (type.lobbyCounters != 0 && q.mapFlag != kMapFlagRanked) return {A::kRefuse, kTextMapFlag};
    return {A::kLobbyRequest, 0};
  }
  return {A::kHost, 0};
}

std::string CreateGameLobbyRequest(std::string_view name, std::string_view password, uint32_t hostAddress,
                                   uint16_t port, const MapInfo& map) {
  LobbyCreateGameRequest q{};
  CopyCut(q.name, name, CREATE_GAME_NAME_MAX);
  CopyCut(q.password, password, CREATE_GAME_PASSWORD_MAX);
  q.host = LobbyAddressMake(hostAddress, port);
  // Copies by the packet field's size, so MapInfo must be at least that large.
  std::memcpy(q.mapInfo, &map, sizeof q.mapInfo);
  return LobbyPacketBytes(q, kLobbyCreateGame);
}
