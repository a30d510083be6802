// The Join Game window of the server-listed modes: the open rooms the lobby
// server lists, kept current as rooms open and close and filtered by game
// type, the chosen room's description, and joining it straight over TCP to
// the host: the room's join request, the host's room description, then the
// game room. Lobby traffic it does not handle goes on to the lobby window.
#pragma once

#include <cstdint>

#include "multiplayer/lists/game_list.h"
#include "multiplayer/lists/join_wait.h"
#include "multiplayer/lists/list_paging.h"
#include "platform/net/winsock.h"
#include "platform/win/win_types.h"

inline constexpr int kJoinGameName = 7000, kJoinPassword = 7001, kJoinPanel = 7002, kJoinTypeBox = 7003;
inline constexpr int kJoinList = 7004, kJoinBar = 7005, kJoinFocusName = 7006, kJoinFocusPassword = 7007;
inline constexpr int kJoinButton = 7008, kJoinCancel = 2;
inline constexpr uint32_t kJoinGameLayout = 360;
inline constexpr uint32_t kJoinTimer = 1, kJoinTimerMs = 2000;

// What the window knows, for its drawing and for tests.
struct JoinGameView {
  GameList games;         // the filter survives the window
  uint32_t info = 0;      // 1: a chosen game's description is shown
  ListPage page;
  GameEntry chosen{};
  std::string gameName;
  bool connectPending = false;
  plat::SOCKET host = plat::INVALID_SOCKET;
  JoinWait wait;
};
const JoinGameView& JoinGameViewNow();

bool JoinGameWindowCreate(plat::HWND parent, uintptr_t instance, void* state);
plat::LRESULT JoinGameWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::HWND JoinGameWindow();
