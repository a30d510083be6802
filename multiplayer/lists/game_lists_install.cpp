/*
 * Fills the shared tables through which the network windows open each other and reach the setup
 * and room code. It must run before any of these entries is called.
 */
#include "multiplayer/lists/game_lists_install.h"

#include <pwd.h>
#include <unistd.h>

#include <string>

#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/join_game_window.h"
#include "multiplayer/lists/lan_game_window.h"
#include "multiplayer/lists/lan_name_window.h"
#include "multiplayer/lists/server_list_window.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/room/room_window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"

void GameListsInstall() {
  // The main window and instance are read when the opener is called, not now, so later changes to
  // them count.
  gNetWindowOpeners.LanName = [] { IpxNameWindowCreate(gAppContext.mainWindow, gAppContext.instance, nullptr); };
  gNetWindowOpeners.LanList = [] { IpxGameWindowCreate(gAppContext.mainWindow, gAppContext.instance, nullptr); };
  gNetWindowOpeners.JoinGame = [] { JoinGameWindowCreate(gAppContext.mainWindow, gAppContext.instance, nullptr); };
  gNetWindowOpeners.ServerList = [] { ServerListWindowCreate(gAppContext.mainWindow, gAppContext.instance, nullptr); };
  gLibHooks.IpxGameReceive = IpxGameReceive;
  GameListCalls& c = gGameListCalls;
  c.setupWrite = SetupDataWrite;
  // Wrapped so that the opener is looked up at the time of the call and may be installed after
  // this.
  c.openConnect = [] { gNetWindowOpeners.Connect(); };
  c.openCreateGame = [] { gNetWindowOpeners.CreateGame(); };
  c.openRoom = RoomWindowOpen;
  // The name the system knows the user by: the local-network name's proposal.
  c.userName = [] {
    // getpwuid returns null for a user without an entry; the proposal is then empty.
    const passwd* user = getpwuid(getuid());
    return std::string(user != nullptr && user->pw_name != nullptr ? user->pw_name : "");
  };
}
