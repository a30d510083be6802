#include "game/shell/room_records_install.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/commands/transport_calls.h"
#include "game/input/chat_network.h"
#include "game/input/outside_calls.h"
#include "game/interface/input_state.h"
#include "game/session/game_type_calls.h"
#include "game/shell/launch/game_result.h"
#include "game/shell/launch/launch_net_game.h"
#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/room/room_records.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/net_mode.h"
#include "world/state/player_setup_block.h"

namespace {

constexpr LobbyColour kChatWhite = {0xFF, 0xFF, 0xFF};
constexpr uint32_t kChoiceObserver = 5;

// Slot `slot`'s record of the last room, or none (no room yet, a slot out of range).
PlayerRecord* Record(uint32_t slot) {
  RoomWindow* room = RoomWindowLast();
  if (room == nullptr || slot >= ROOM_SLOT_COUNT) return nullptr;
  return &room->Model().Player(slot);
}

std::string NameOf(const PlayerRecord& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }

void StoreName(char (&field)[32], const char* name) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, name, sizeof field - 1);
}

// The launch starts from an empty player table and a session header that
// holds only its magic, version, the launch's ID and peer-to-peer play.
void LaunchRoomReset(const char* id) {
  if (RoomWindow* room = RoomWindowLast()) room->Model().players = {};
  PlayerRecord& h = gSessionHeader;
  const uint32_t version = h.version;
  char magic[sizeof h.magic];
  std::memcpy(magic, h.magic, sizeof magic);
  std::memset(&h, 0, sizeof h);
  std::memcpy(h.magic, magic, sizeof magic);
  h.version = version;
  StoreName(h.name, id);
  gNetMode = kNetModePeerToPeer;
  h.netMode = kNetModePeerToPeer;
}

// A line of the chat typed with "/": to the lobby server's chat under the
// local player's name.
void LobbyChatSend(const char* line) {
  const PlayerRecord* own = Record(gPlayerSlots.userPlayer);
  const std::string name = own ? NameOf(*own) : NameOf(gSessionHeader);
  LobbyLinkSend(LobbyBuildChatRequest({kChatWhite, name + "> ", kChatWhite, line}));
}

}  // namespace

void RoomRecordsInstall() {
  // In-game chat: the players' names and connections, the sends by
  // connection and to everyone, the lobby's lines, and the lines that arrive.
  ChatPlayerRecords records;
  // A name a peer sent may fill its whole field: the chat reads a copy
  // that ends in a NUL.
  records.name = [](int32_t slot) -> const char* {
    static char name[sizeof PlayerRecord::name + 1];
    const PlayerRecord* r = slot >= 0 ? Record(static_cast<uint32_t>(slot)) : nullptr;
    const std::string text = r ? NameOf(*r) : std::string();
    std::memcpy(name, text.c_str(), text.size() + 1);
    return name;
  };
  records.connectionId = [](int32_t slot) {
    const PlayerRecord* r = slot >= 0 ? Record(static_cast<uint32_t>(slot)) : nullptr;
    return r ? r->connectionId : 0u;
  };
  ChatNetworkInstall(records);
  gInputOutsideCalls.lobbyChatSend = LobbyChatSend;
  // A player who leaves or is dropped no longer holds a connection.
  gCommandTransport.connectionClear = [](uint32_t p) {
    if (PlayerRecord* r = Record(p)) r->connectionId = 0;
  };

  // The game types: the chat's defaults of an observer, the names in the records.
  GameTypeCalls& types = gGameTypeCalls;
  types.chatDefaults = [](uint32_t target, uint32_t recipients) {
    gChatDefaultTarget = target;
    gChatRecipients = recipients;
  };
  types.playerRecordNameSet = [](uint32_t p, const char* name) {
    if (PlayerRecord* r = Record(p)) StoreName(r->name, name);
  };
  types.playerRecordName = [](uint32_t p) -> const char* {
    const PlayerRecord* r = Record(p);
    return r ? r->name : nullptr;
  };

  // The launch and its result file.
  gLaunchNetCalls.roomReset = LaunchRoomReset;
  LaunchRoomCalls& result = gLaunchRoomCalls;
  result.slotChoice = [](uint32_t slot) {
    RoomWindow* room = RoomWindowLast();
    if (room == nullptr || slot >= ROOM_SLOT_COUNT) return 0u;
    const uint32_t choice = room->Model().info.tribe[slot];
    return choice <= kChoiceObserver ? choice : 0u;
  };
  result.connected = [](uint32_t slot) {
    const PlayerRecord* r = Record(slot);
    return r != nullptr && r->connectionId != 0;
  };
  result.recordName = [](uint32_t slot) {
    const PlayerRecord* r = Record(slot);
    return r ? NameOf(*r) : std::string();
  };
  result.playerCount = [] {
    RoomWindow* room = RoomWindowLast();
    return room ? std::min<uint32_t>(room->Model().info.slotCount, ROOM_SLOT_COUNT) : 0u;
  };
  result.localNetworkName = [] { return NameOf(gSessionHeader); };
}
