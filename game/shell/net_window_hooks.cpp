#include "game/shell/net_window_hooks.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/media/sound_requests.h"
#include "game/session/front_end_flow.h"
#include "game/shell/front_end_handover.h"
#include "game/shell/game_version.h"
#include "game/shell/launch/launch_net_game.h"
#include "game/shell/lobby_install.h"
#include "game/shell/main_window.h"
#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/windows/connect_window.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/locale_country.h"
#include "multiplayer/windows/login_window.h"
#include "multiplayer/windows/net_settings.h"
#include "multiplayer/windows/net_menu.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/password_window.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/net/udp_endpoint.h"

namespace {

uint32_t NetGameVersion() { return gGameVersion.load(std::memory_order_acquire); }
bool NetFullScreen() { return !gAppContext.windowed; }

// A Connect window that cannot open leaves network play: back to the menus,
// also when a game was played just before.
void NetOpenConnect() {
  if (ConnectWindowCreate(gAppContext.mainWindow, gAppContext.instance)) return;
  gFrontEndResult.store(FRONT_END_BACK);
  NetMenuClose();
}
void NetOpenLogin() {
  if (!LoginWindowCreate(gAppContext.mainWindow, gAppContext.instance)) NetOpenConnect();
}

bool NetListProviders() {
  if (!NetPlayInit(&gNetPlayState) || NetPlayEnumConnections(gAppContext.mainWindow) < 0) return false;
  NetGuid tcp, ipx;
  std::memcpy(tcp.data(), &gNetProviderTable[0], tcp.size());
  std::memcpy(ipx.data(), &gNetProviderTable[1], ipx.size());
  NetProvidersSet(tcp, ipx);
  return true;
}

// Opening a UDP endpoint on the port proves it free; the probe is closed again.
bool NetUdpPortFree(const std::string& dotted, uint16_t port) {
  UdpEndpoint probe;
  if (UdpOpen(probe, dotted.c_str(), port) == plat::INVALID_SOCKET) return false;
  UdpShutdown(probe);
  return true;
}

// The account logged in is also the player's name in the lobby's rooms: the
// lobby's counters are asked under it, and a name left from a local-network
// game must not stand in its place.
void NetStoreLobbyId(const char* id) {
  std::snprintf(gSetupData.loginName, sizeof gSetupData.loginName, "%s", id);
  SetupDataWrite();
  std::memset(gSessionHeader.name, 0, sizeof gSessionHeader.name);
  std::snprintf(gSessionHeader.name, sizeof gSessionHeader.name, "%s", id);
}

void NetRunUpdate(plat::HWND window, plat::LPARAM) {
  if (LoginRunUpdateProgram(NetGameVersion())) {
    plat::PostMessage(window, plat::WM_CLOSE, 0, 0);
  } else {
    std::fprintf(stderr, "fenhold: the update program did not pass its check and was not run\n");
  }
}

}  // namespace

void NetWindowHooksInstall() {
  // The game lists come back to the Connect window, and the server list
  // logs in to the server chosen.
  gNetWindowOpeners.Connect = NetOpenConnect;
  gGameListCalls.openLogin = NetOpenLogin;
  gMainWindowHooks.NetMenuOpen = NetMenuOpen;
  gMainWindowHooks.RunUpdateProgram = NetRunUpdate;

  NetMenuCalls& menu = gNetMenuCalls;
  menu.setFrontEndBusy = [](uint32_t busy) { gFrontEndBusy.store(busy, std::memory_order_release); };
  menu.frontEndResult = [] { return gFrontEndResult.load(); };
  menu.resumeGame = ResumeGameThreadFromWindow;
  menu.openConnect = NetOpenConnect;
  menu.openLanList = [] { gNetWindowOpeners.LanList(); };

  // A command-line launch plays peer to peer under its ID, with the ports of
  // the network settings (no Connect window has loaded them).
  gLaunchNetCalls.roomReset = [](const char* id) {
    NetConfigLoad();
    gSessionHeader = PlayerRecord{};
    SessionHeaderInit(NetGameVersion());
    std::snprintf(gSessionHeader.name, sizeof gSessionHeader.name, "%s", id);
    gNetMode = kNetModePeerToPeer;
    gSessionHeader.netMode = kNetModePeerToPeer;
  };

  ConnectWindowCalls& connect = gConnectWindowCalls;
  connect.playButtonSound = PlayButtonSound;
  connect.fullScreen = NetFullScreen;
  connect.listProviders = NetListProviders;
  connect.gameVersion = NetGameVersion;
  connect.setLobbyTarget = LobbyTargetSet;
  connect.localAddress = [](std::string* dotted) {
    std::string name;
    return SockGetLocalHost(&name, dotted);
  };
  connect.udpPortFree = NetUdpPortFree;
  connect.frontEndResult = [](int32_t result) { gFrontEndResult.store(result); };
  connect.sockCleanup = SockCleanup;
  connect.netMenuClose = NetMenuClose;
  connect.openLogin = NetOpenLogin;
  connect.openServerList = [] { gNetWindowOpeners.ServerList(); };
  connect.openLanName = [] { gNetWindowOpeners.LanName(); };

  LoginWindowCalls& login = gLoginWindowCalls;
  login.playButtonSound = PlayButtonSound;
  login.fullScreen = NetFullScreen;
  login.gameVersion = NetGameVersion;
  login.setLobbyTarget = LobbyTargetSet;
  login.country = [] { return LocaleCountryName(); };
  login.udpPortFree = NetUdpPortFree;
  login.lobbyId = [] { return static_cast<const char*>(gSetupData.loginName); };
  login.storeLobbyId = NetStoreLobbyId;
  login.openPassword = [](const char* id, const char* password) {
    if (!ChangePasswordWindowCreate(gAppContext.mainWindow, gAppContext.instance, id, password)) NetOpenConnect();
  };
  login.openConnect = NetOpenConnect;
  login.openServerList = [] { gNetWindowOpeners.ServerList(); };
  login.runUpdate = [] { plat::SendMessage(gAppContext.mainWindow, WM_USER_RUN_UPDATE, 0, 0); };

  PasswordWindowCalls& password = gPasswordWindowCalls;
  password.setLobbyTarget = LobbyTargetSet;
  password.playButtonSound = PlayButtonSound;
  password.storeLobbyId = NetStoreLobbyId;
  password.clearLoggedIn = LoginLoggedInClear;
  password.openLogin = NetOpenLogin;
  password.openConnect = NetOpenConnect;
  password.fullScreen = NetFullScreen;

  // The login's state the room gives up (its lobby requests go through the
  // room's install).
  gNetOuterCalls.LobbyLoginClear = LoginLoggedInClear;
  gNetOuterCalls.CountryName = [] { return LocaleCountryName(); };
}
