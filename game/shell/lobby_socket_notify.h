// The main window's handling of the lobby connection's notifications: it cuts
// the received stream into packets and hands each to the window that waits for
// lobby traffic, or, during a game (the main window itself waits), shows chat
// lines in the game and drops the rest.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/win_types.h"
#include "platform/records/table_entries.h"

// What the handler uses of the lobby connection and of the game. Every entry
// has a default that stands for a connection with nothing waiting.
struct LobbySocketHooks {
  // The lobby connection.
  bool (*Receive)();                        // reads what the socket holds; false on a receive error
  std::span<const uint8_t> (*Peek)();       // the bytes waiting, oldest first
  void (*Consume)(uint32_t n);              // removes n bytes from the head
  void (*Flush)();                          // hands the waiting sends to the socket
  bool (*IsOpen)();                         // a socket is open
  void (*Close)();                          // closes the socket
  void (*MarkDisconnected)();               // the connection no longer counts as connected
  // The game.
  uint32_t (*NetMode)();                    // the network mode chosen
  void (*MessageLineAdd)(const uint8_t* data, uint32_t length);  // a new in-game message line
};
// The defaults: a connection with nothing waiting, a game that shows nothing.
const LobbySocketHooks& LobbySocketHooksDefaults();
TABLE_ENTRIES_DEFAULTS(LobbySocketHooks, LobbySocketHooksDefaults(), Receive, Peek, Consume, Flush, IsOpen, Close, MarkDisconnected, NetMode, MessageLineAdd)
extern LobbySocketHooks gLobbySocketHooks;
void LobbySocketHooksReset();

// A message line holds at most this many bytes of its two text runs.
inline constexpr uint32_t kMessageLineDataMax = 256;

// Window thread: WM_USER+101 of the main window `window`; the low word of
// lParam is the socket event.
void LobbySocketNotify(plat::HWND window, plat::WPARAM wParam, plat::LPARAM lParam);
