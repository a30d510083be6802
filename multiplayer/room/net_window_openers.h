// The network windows open one another through these entries, which the
// program fills at start-up; each counts its calls.
#pragma once

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct NetWindowOpeners {
  NarrowEntry<void()> Connect;            // the mode chooser
  NarrowEntry<void(bool returning)> Lobby;
  NarrowEntry<void()> PeerToPeer;
  NarrowEntry<void()> LanList;            // the local-network game list
  NarrowEntry<void()> CreateGame;
  // The game lists.
  NarrowEntry<void()> LanName;            // the local-network player name
  NarrowEntry<void()> JoinGame;           // the internet game list, from the lobby
  NarrowEntry<void()> ServerList;         // the player's game servers
};
TABLE_ENTRIES(NetWindowOpeners, Connect, Lobby, PeerToPeer, LanList, CreateGame, LanName, JoinGame, ServerList)
extern NetWindowOpeners gNetWindowOpeners;
