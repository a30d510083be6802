#include "online/direct/p2p_install.h"

#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/windows/connect_window.h"
#include "multiplayer/windows/net_menu.h"
#include "online/direct/p2p_window.h"
#include "w95_lib/app/app_context.h"

void P2PInstall() {
  // A window that cannot be made leaves the player at the Connect window, as
  // the other network windows do.
  gNetWindowOpeners.PeerToPeer = [] {
    if (!P2PWindowCreate(gAppContext.mainWindow, gAppContext.instance, nullptr)) gNetWindowOpeners.Connect();
  };
  gNetMenuCalls.openPeer = [] { gNetWindowOpeners.PeerToPeer(); };
  gConnectWindowCalls.openPeer = [] { gNetWindowOpeners.PeerToPeer(); };
}
