// fen_netpeer's host as the game hosts: the program's Create Game window on
// the null backend, filled in as a player fills it (the room's name typed
// into its edit, the map clicked in the list, the game type chosen in its
// box, Create clicked), and the program's room that it opens, started with a
// click on Start, its countdown and the game's start as the game runs them.
// The working folder is the game folder: its archives give the windows'
// pictures and layouts, its "Maps" the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "multiplayer/room/room_model.h"

struct NetpeerCreateGame {
  uint32_t mode = 1;       // 1 TCP, 3 local network
  uint32_t version = 1;
  std::string playerName;  // the session header's
  std::string roomName;    // typed into the name edit
  std::string map;         // a line of the map list, as it shows the file's name
  uint32_t gameType = 0;
  uint32_t addressPort = 0;  // the address service on 127.0.0.1 (TCP)
  // What the game does when the countdown reaches 2: loads the game and
  // resets and primes the command transport's windows.
  std::function<void()> prime;
};

// Fills the room's and the transport's entries as the game does and opens
// the room through the Create Game window; an empty string, or why not.
std::string NetpeerHostCreate(const NetpeerCreateGame& plan);
// The port joiners find the room at: the room's TCP port, or the local-network
// session's discovery port.
uint32_t NetpeerHostPort();
// The room opened (open or started), or nullptr.
RoomModel* NetpeerHostRoom();
// Clicks the room's Start; false without a room on screen.
bool NetpeerHostPressStart();
// The room handed the game over (the countdown reached 0).
bool NetpeerHostStarted();
// The room's local slot.
uint32_t NetpeerHostSlot();
// What the windows asked to show in a box, in order.
const std::vector<std::string>& NetpeerHostBoxes();
void NetpeerHostClose();
