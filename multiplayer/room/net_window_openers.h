// The network windows open one another through these entries; each is
// filled when its window exists, and counts the calls made while it does not.
#pragma once

#include "game/interface/narrow_table.h"

struct NetWindowOpeners {
  NarrowEntry<void()> Connect;            // the mode chooser
  NarrowEntry<void(bool returning)> Lobby;
  NarrowEntry<void()> PeerToPeer;
  NarrowEntry<void()> LanList;            // the local-network game list
  NarrowEntry<void()> CreateGame;
  NarrowEntry<void()> Room;
  // The game lists.
  NarrowEntry<void()> LanName;            // the local-network player name
  NarrowEntry<void()> JoinGame;           // the internet game list, from the lobby
  NarrowEntry<void()> ServerList;         // the player's game servers
};
extern NetWindowOpeners gNetWindowOpeners;
