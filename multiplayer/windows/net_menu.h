// Where network play begins and ends: the main window opens the network
// menus with the game thread held, and the last network window closes them.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct NetMenuCalls {
  NarrowEntry<void(uint32_t busy)> setFrontEndBusy;   // the game thread waits while it is 1
  NarrowEntry<int32_t()> frontEndResult;              // 1: the player comes back from a game
  NarrowEntry<void()> resumeGame;                     // the main window lets the game thread go
  // The first window of each way in.
  NarrowEntry<void()> openConnect;
  NarrowEntry<void()> openLobby;
  NarrowEntry<void()> openPeer;
  NarrowEntry<void()> openLanList;
};
TABLE_ENTRIES(NetMenuCalls, setFrontEndBusy, frontEndResult, resumeGame, openConnect, openLobby, openPeer, openLanList)
extern NetMenuCalls gNetMenuCalls;

// The front end is busy; the Connect window opens, or after a game the
// window of the network mode that was chosen.
void NetMenuOpen();
// The front end is done; the game thread goes on.
void NetMenuClose();
