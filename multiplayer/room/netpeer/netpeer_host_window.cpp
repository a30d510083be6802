/*
 * Hosts a room by driving the Create Game window with synthetic typing and clicks, then reports on
 * that room and tears it down. NetpeerHostCreate fills the call tables, the session header and the
 * network settings before it opens any window. Later calls from the room leave their results in
 * gHost, which the query functions read, so the caller must keep the room running between queries
 * for the countdown to advance.
 */
#include "multiplayer/room/netpeer/netpeer_host_window.h"

#include <cstring>

#include "game/commands/transport/transport_game.h"
#include "multiplayer/room/create_game_face.h"
#include "multiplayer/room/create_game_window.h"
#include "multiplayer/room/netpeer/synthetic_input.h"
#include "multiplayer/room/room_program.h"
#include "multiplayer/room/room_receive.h"
#include "multiplayer/room/room_screen_controls.h"
#include "multiplayer/room/room_session.h"
#include "multiplayer/room/room_window.h"
#include "platform/netplay/direct_play.h"
#include "platform/win/window.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/gdi/gdi_text.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/tcp_server.h"

using namespace plat;
using synthetic::ChooseInBox;
using synthetic::ClickAt;
using synthetic::Type;

namespace {

struct HostState {
  bool started = false;
  // A copy of the plan's callback, because the countdown calls it long after NetpeerHostCreate has
  // returned.
  std::function<void()> prime;
  std::vector<std::string> boxes;
};
HostState gHost;

// The game's entries of the room's call table that the program's room
// leaves to the game (room_install does the same in fenhold).
void HostCallsInstall(const NetpeerCreateGame& plan) {
  gHost.prime = plan.prime;
  // Comes first, so that the entries set below stand over anything it puts in the same places.
  RoomProgramInstall();
  RoomWindowCalls& c = gRoomWindowCalls;
  c.buttonSound = [] {};
  c.menuSound = [](uint32_t) {};
  c.netWindowsReset = [] {
    if (gHost.prime) gHost.prime();
  };
  c.netWindowsPrime = [] {};  // the prime above does both
  c.netTimeoutsReset = [] { GameTransport().TimeoutsReset(); };
  c.netCarrier = GameTransportUseRoomCarrier;
  // The room closing its menu is taken as the signal that the game has been handed over.
  c.netMenuClose = [] { gHost.started = true; };
  c.gameSpeed = [] { return 10u; };
  // A refusal is printed rather than shown: nobody is there to click it.
  c.box = [](uint32_t, const std::string& text) { gHost.boxes.push_back(text); };
  gLibHooks.RoomReceive = RoomReceive;
  TransportInstall();
}

}  // namespace

std::string NetpeerHostCreate(const NetpeerCreateGame& plan) {
  HostCallsInstall(plan);
  std::memset(&gSessionHeader, 0, sizeof gSessionHeader);
  std::memcpy(gSessionHeader.magic, ROOM_MAGIC, 4);
  gSessionHeader.version = plan.version;
  gSessionHeader.netMode = plan.mode;
  gSessionHeader.rankA = gSessionHeader.rankB = -1;
  // Copies at most one byte less than the field holds; the memset above supplies the terminator
  // when the name is longer.
  std::strncpy(gSessionHeader.name, plan.playerName.c_str(), sizeof gSessionHeader.name - 1);
  gRoomNetSettings = RoomNetSettings{};
  gRoomNetSettings.mode = plan.mode;
  gRoomNetSettings.ownAddress = "127.0.0.1";
  gRoomNetSettings.lobbyAddress = "127.0.0.1";
  gRoomNetSettings.addressPort = plan.addressPort;
  if (RoomModeDirectPlay(plan.mode)) {
    // What the local-network list leaves behind: the session service started
    // on the provider chosen.
    if (!NetPlayInit(&gNetPlayState)) return "the session service cannot start";
    gNetPlayState.connection = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 0);
  }
  if (!GdiFontsCreate()) return "the fonts cannot be made";
  if (!CreateGameScreenOpen(plan.mode)) return "the Create Game window cannot open (no layout 356 in the game folder?)";
  const HWND screen = CreateGameScreen();
  CreateGameWindow* w = CreateGameWindowCurrent();
  // The name edit has the focus with its text selected: typing replaces it.
  SetFocus(GetDlgItem(screen, CREATE_GAME_NAME_EDIT));
  Type(plan.roomName);
  // -1 stands for not found. Names must match exactly, and if two lines carry the same name the
  // later one is clicked.
  int32_t line = -1;
  for (size_t i = 0; i < w->Items().size(); ++i)
    if (w->Items()[i].name == plan.map) line = static_cast<int32_t>(i);
  if (line < 0) return "Maps\\" + plan.map + " is not in the Create Game window's list";
  ClickAt(screen, CreateGameScreenPoint({CreateGameSpot::kListLine, line}));
  if (!w->MapValid()) return "Maps\\" + plan.map + " is no map the Create Game window accepts";
  // Checks the window's own game type as well as the box, since a choice the window did not take
  // up would open a room of another type.
  if (!ChooseInBox(GetDlgItem(screen, CREATE_GAME_TYPE_BOX), static_cast<int32_t>(plan.gameType)) ||
      w->GameType() != plan.gameType)
    return "game type " + std::to_string(plan.gameType) + " cannot be chosen";
  ClickAt(screen, CreateGameScreenPoint({CreateGameSpot::kCreate, 0}));
  // Looked for straight after the click, so the window must have opened the room by the time
  // ClickAt returns. On failure the latest box text, if there is one, is given as the reason.
  if (RoomScreen() == 0 || RoomWindowCurrent() == nullptr)
    return "the room did not open" + (gHost.boxes.empty() ? std::string() : ": " + gHost.boxes.back());
  return {};
}

uint32_t NetpeerHostPort() {
  if (RoomModeDirectPlay(gRoomNetSettings.mode)) {
    const auto dp = NetPlayObject(&gNetPlayState);
    return dp ? dp->DiscoveryPort() : 0;
  }
  // The address holds the port in network byte order: port 0x1234 reads as 0x3412 on a
  // little-endian machine until ntohs swaps it.
  return ntohs(gTcpServer.listenAddress.sin_port);
}

// The model belongs to the room window; the caller only borrows the pointer.
RoomModel* NetpeerHostRoom() {
  RoomWindow* room = RoomWindowLast();
  return room != nullptr ? &room->Model() : nullptr;
}

bool NetpeerHostPressStart() {
  const Point at = RoomScreenPoint({RoomWindowSpot::kStart, 0});
  // A negative x means there is no Start to click, so no click is sent.
  if (at.x < 0) return false;
  ClickAt(RoomScreen(), at);
  return true;
}

bool NetpeerHostStarted() { return gHost.started; }

uint32_t NetpeerHostSlot() { return static_cast<uint32_t>(RoomWindowLocalSlot()); }

const std::vector<std::string>& NetpeerHostBoxes() { return gHost.boxes; }

// Takes down the screens and the room window before the fonts and the network beneath them. The
// mode is read from gRoomNetSettings, which must still hold what NetpeerHostCreate stored, or the
// session service would be left running. The TCP server is shut down in either mode.
void NetpeerHostClose() {
  CreateGameScreenDestroy();
  RoomScreenDestroy();
  RoomWindowClose();
  GdiFontsDelete();
  if (RoomModeDirectPlay(gRoomNetSettings.mode)) {
    NetPlayShutdown(&gNetPlayState);
    NetPlayRelease(&gNetPlayState);
    gNetPlayState.connection.clear();
  }
  TcpServerShutdown(gTcpServer);
}
