/*
 * Joins the lobby to the rest of the program by filling tables of function pointers, so neither
 * side calls the other directly. One table gives the lobby what it needs from the game: sound,
 * version, player name, timer and the openers of other windows. The remaining assignments give the
 * menu, login, password, list and room windows their way back to the lobby. The small functions
 * above the installer are the shared targets of those entries, and they work on the process-wide
 * lobby window, target window and session header.
 */
#include "game/shell/lobby_install.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/media/sound_requests.h"
#include "game/session/session_calls.h"
#include "game/shell/game_version.h"
#include "game/shell/main_window.h"
#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/room/room_records.h"
#include "multiplayer/room/room_window_calls.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/connect_choice.h"
#include "multiplayer/windows/login_window.h"
#include "multiplayer/windows/net_menu.h"
#include "multiplayer/windows/password_window.h"
#include "online/lobby/lobby_calls.h"
#include "online/lobby/lobby_report.h"
#include "online/lobby/lobby_window.h"
#include "platform/win/run_program.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/net/udp_endpoint.h"
#include "w95_lib/services/timer.h"

namespace {

// When the lobby window cannot be created, the Connect window opens instead, so the player is not
// left without a window.
void OpenLobby() {
  if (!LobbyWindowCreate(gAppContext.mainWindow, gAppContext.instance, 1)) gNetWindowOpeners.Connect();
}

// The guild's page goes to the desktop's opener as one argument, never
// through a shell.
void OpenWebPage(const std::string& address) {
  std::string error;
  if (!plat::RunProgram({"/usr/bin/xdg-open", address}, nullptr, &error)) {
    std::fprintf(stderr, "fenhold: the web page cannot be opened: %s\n", error.c_str());
  }
}

}  // namespace

void LobbyFocusChatInput() {
  if (gLobbyWindow.chatInput != 0) plat::SetFocus(gLobbyWindow.chatInput);
}

// With no lobby window open this does nothing, so callers need not check first.
void LobbyWindowClose() {
  if (gLobbyWindow.window != 0) plat::DestroyWindow(gLobbyWindow.window);
}

// The socket notification handler reads this value for each packet; while it is 0, received
// packets stay in the buffer.
void LobbyTargetSet(plat::HWND window) { gLobbyTargetWindow.store(window); }

void LobbyKeepOwnId(const char* id) {
  // Clearing the whole field and copying at most one byte less than its size leaves no trace of a
  // longer earlier ID and keeps the terminator. A null `id` empties the name.
  std::memset(gSessionHeader.name, 0, sizeof gSessionHeader.name);
  std::strncpy(gSessionHeader.name, id ? id : "", sizeof gSessionHeader.name - 1);
}

void LobbyInstall() {
  LobbyCalls& c = gLobbyCalls;
  c.playButtonSound = PlayButtonSound;
  c.fullScreen = [] { return !gAppContext.windowed; };
  c.setSocketWindow = LobbyTargetSet;
  c.udpShutdown = [] { UdpShutdown(); };
  c.clearLoggedIn = LoginLoggedInClear;
  c.gameVersion = [] { return gGameVersion.load(std::memory_order_acquire); };
  // The length is capped at 32, so a name without a terminator still ends there.
  c.localPlayerName = [] { return std::string(gSetupData.loginName, strnlen(gSetupData.loginName, 32)); };
  c.playPortFailed = [] { return gPortUnavailable; };
  c.timerNow = TimerNow;
  // These lambdas look the opener up at the moment of the call, so an opener installed later is
  // still found.
  c.openConnect = [] { gNetWindowOpeners.Connect(); };
  c.openCreateGame = [] { gNetWindowOpeners.CreateGame(); };
  c.openJoinGame = [] { gNetWindowOpeners.JoinGame(); };
  c.openWebPage = OpenWebPage;

  gNetWindowOpeners.Lobby = [](bool) { OpenLobby(); };
  gNetMenuCalls.openLobby = OpenLobby;
  gLoginWindowCalls.openLobby = OpenLobby;
  gPasswordWindowCalls.openLobby = OpenLobby;
  gGameListCalls.lobbyWindow = [] { return gLobbyWindow.window; };
  gGameListCalls.lobbyFocus = LobbyFocusChatInput;
  gGameListCalls.lobbyClose = LobbyWindowClose;
  gSessionCalls.lobbyReportResult = LobbySendCountry;
  // The ID the login and the password change took is the player's own, and
  // a room the lobby lists is reached at this end of the lobby connection.
  gLoginWindowCalls.keepOwnId = LobbyKeepOwnId;
  gPasswordWindowCalls.keepOwnId = LobbyKeepOwnId;
  gRoomWindowCalls.lobbyLocalAddress = [] { return gLobbyConnection.LocalAddress(); };
}
