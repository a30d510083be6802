#include "multiplayer/lists/game_lists_install.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/join_game_window.h"
#include "multiplayer/lists/lan_game_window.h"
#include "multiplayer/lists/lan_name_window.h"
#include "multiplayer/lists/server_list_window.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/room/room_window.h"
#include "platform/netplay/direct_play.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"

namespace {

// Where the local-network list looks for games: by default a broadcast on the
// service's port. FEN_LAN_DISCOVERY=ADDRESS:PORT asks one address instead, for
// a network without broadcast (a host on this machine's loopback). A value
// without a port from 1 to 65535 changes nothing.
void LanDiscoveryFromEnvironment() {
  const char* value = std::getenv("FEN_LAN_DISCOVERY");
  if (value == nullptr) return;
  const std::string text = value;
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return;
  char* end = nullptr;
  const unsigned long port = std::strtoul(text.c_str() + colon + 1, &end, 10);
  if (end == text.c_str() + colon + 1 || *end != '\0' || port == 0 || port > 65535) return;
  plat::NetplaySettings settings = plat::GetNetplaySettings();
  settings.discoveryAddress = text.substr(0, colon);
  settings.discoveryPort = static_cast<uint16_t>(port);
  plat::SetNetplaySettings(settings);
}

}  // namespace

void GameListsInstall() {
  LanDiscoveryFromEnvironment();
  gNetWindowOpeners.LanName = [] { IpxNameWindowCreate(gAppContext.mainWindow, gAppContext.instance, nullptr); };
  gNetWindowOpeners.LanList = [] { IpxGameWindowCreate(gAppContext.mainWindow, gAppContext.instance, nullptr); };
  gNetWindowOpeners.JoinGame = [] { JoinGameWindowCreate(gAppContext.mainWindow, gAppContext.instance, nullptr); };
  gNetWindowOpeners.ServerList = [] { ServerListWindowCreate(gAppContext.mainWindow, gAppContext.instance, nullptr); };
  gLibHooks.IpxGameReceive = IpxGameReceive;
  GameListCalls& c = gGameListCalls;
  c.setupWrite = SetupDataWrite;
  c.openConnect = [] { gNetWindowOpeners.Connect(); };
  c.openCreateGame = [] { gNetWindowOpeners.CreateGame(); };
  c.openRoom = RoomWindowOpen;
  // The name the system knows the user by: the local-network name's proposal.
  c.userName = [] {
    const passwd* user = getpwuid(getuid());
    return std::string(user != nullptr && user->pw_name != nullptr ? user->pw_name : "");
  };
}
