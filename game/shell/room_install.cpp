#include "game/shell/room_install.h"

#include <cstring>
#include <string>

#include "game/commands/transport/transport_game.h"
#include "game/frontend/menu/front_end_calls.h"
#include "game/media/sound_requests.h"
#include "game/session/front_end_flow.h"
#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "game/shell/launch/game_result.h"
#include "game/shell/launch/launch_net_game.h"
#include "game/shell/front_end_handover.h"
#include "game/shell/main_window.h"
#include "game/shell/setup/setup_data.h"
#include "multiplayer/room/create_game_window.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/room/room_program.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/net_menu.h"
#include "multiplayer/windows/net_mode.h"
#include "w95_lib/app/app_context.h"

namespace {

constexpr uint32_t kMenuSoundFour = 4;

// The game thread goes on after a room: a local game when the room started
// it, else back to the menus (the Create Game window's Cancel).
void ResumeFromRoom() {
  if (!CreateGameScreenStarted()) gLocalGame = 0;
  ResumeGameFromRoom();
}

// The room hands the game thread a network game to play. During the game
// the main window reads the lobby connection itself: the lobby's chat lines
// show in the game and a lost connection is noted there, not sent to the
// room window that is gone.
void PlayFromRoom() {
  gLobbyTargetWindow.store(gAppContext.mainWindow);
  gFrontEndResult.store(FRONT_END_PLAY, std::memory_order_release);
  NetMenuClose();
}

// Cancel in the Create Game window goes back to the list of its mode.
void BackToList(uint32_t mode) {
  if (mode == kNetModeCompanyLobby || mode == kNetModeFreeServer)
    gNetWindowOpeners.Lobby(true);
  else if (mode == kNetModePeerToPeer)
    gNetWindowOpeners.PeerToPeer();
  else
    gNetWindowOpeners.LanList();
}

void LocalGameNetState(const char* name) {
  gNetMode = kNetModeLocalRoom;
  gSessionHeader.netMode = kNetModeLocalRoom;
  std::memset(gSessionHeader.name, 0, sizeof gSessionHeader.name);
  std::strncpy(gSessionHeader.name, name, sizeof gSessionHeader.name - 1);
}

// The last room's slot, for the result file a launch writes after it.
const RoomPlayerSlot* LastRoomSlot(uint32_t slot) {
  RoomWindow* room = RoomWindowLast();
  return room != nullptr && slot < ROOM_SLOT_COUNT ? &room->Model().players[slot] : nullptr;
}

bool LobbySend(std::span<const uint8_t> packet) {
  return LobbyLinkSend({reinterpret_cast<const char*>(packet.data()), packet.size()});
}

}  // namespace

void RoomInstall() {
  RoomProgramInstall();
  RoomWindowCalls& c = gRoomWindowCalls;
  c.buttonSound = PlayButtonSound;
  c.menuSound = [](uint32_t sound) { sound == kMenuSoundFour ? PlayMenuSound4() : PlayMenuSound5(); };
  c.netWindowsReset = [] { GameTransport().WindowsReset(); };
  c.netWindowsPrime = [] { GameTransport().WindowsPrime(); };
  c.netTimeoutsReset = [] { GameTransport().TimeoutsReset(); };
  c.netCarrier = GameTransportUseRoomCarrier;
  c.resumeGameFromRoom = ResumeFromRoom;
  c.netMenuClose = PlayFromRoom;
  c.lobbySend = [](const std::string& packet) { return LobbyLinkSend(packet); };
  c.backToList = BackToList;
  c.gameSpeed = [] { return gSetupData.gameSpeed; };
  gNetOuterCalls.LobbySend = LobbySend;
  gNetWindowOpeners.CreateGame = [] { CreateGameScreenOpen(static_cast<uint32_t>(gNetMode)); };
  // The front end's local game: network mode 6 with the local player's name,
  // then the Create Game window, from which the room starts the game.
  gFrontEndCalls.localGameNetState = LocalGameNetState;
  gMainWindowHooks.CreateGameWindowCreate = [](plat::HWND, uintptr_t) {
    if (!CreateGameScreenOpen(static_cast<uint32_t>(gNetMode))) ResumeFromRoom();
  };
  // The game's start and its replay ask the room which slot is the local
  // player's and what each player is called.
  gSessionCalls.roomLocalSlot = RoomWindowLocalSlot;
  gSessionCalls.roomPlayerName = RoomWindowPlayerName;
  // A command-line launch hosts the named map peer-to-peer.
  gLaunchNetCalls.hostGame = CreateGameHostLaunch;
  // The result file reads the room the launch played from.
  LaunchRoomCalls& result = gLaunchRoomCalls;
  result.slotChoice = [](uint32_t slot) {
    RoomWindow* room = RoomWindowLast();
    return room != nullptr && slot < ROOM_SLOT_COUNT ? room->Model().info.tribe[slot] : 0u;
  };
  result.connected = [](uint32_t slot) {
    const RoomPlayerSlot* s = LastRoomSlot(slot);
    return s != nullptr && s->record.connectionId != 0;
  };
  result.recordName = [](uint32_t slot) {
    const RoomPlayerSlot* s = LastRoomSlot(slot);
    return s != nullptr ? std::string(s->record.name, strnlen(s->record.name, sizeof s->record.name)) : std::string();
  };
  result.playerCount = [] {
    RoomWindow* room = RoomWindowLast();
    return room != nullptr ? room->Model().info.slotCount : 0u;
  };
  result.localNetworkName = [] {
    return std::string(gSessionHeader.name, strnlen(gSessionHeader.name, sizeof gSessionHeader.name));
  };
}
