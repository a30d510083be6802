/*
 * Brackets a stay in the network menus: opening raises the busy flag before it chooses a window,
 * and closing lowers it before the game is resumed, so the game thread finds it clear on waking.
 */
#include "multiplayer/windows/net_menu.h"

#include "multiplayer/windows/connect_choice.h"
#include "multiplayer/windows/net_mode.h"

NetMenuCalls gNetMenuCalls;

void NetMenuOpen() {
  gNetMenuCalls.setFrontEndBusy(1);
  switch (NetMenuTargetFor(gNetMenuCalls.frontEndResult(), gNetMode)) {
    case NetMenuTarget::kConnect: gNetMenuCalls.openConnect(); return;
    case NetMenuTarget::kLobby: gNetMenuCalls.openLobby(); return;
    case NetMenuTarget::kPeer: gNetMenuCalls.openPeer(); return;
    case NetMenuTarget::kLanList: gNetMenuCalls.openLanList(); return;
    case NetMenuTarget::kNothing: return;
  }
}

void NetMenuClose() {
  gNetMenuCalls.setFrontEndBusy(0);
  gNetMenuCalls.resumeGame();
}
