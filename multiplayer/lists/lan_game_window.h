// The local-network game list ("IPX Game"): the rooms that hosts on the local
// network offer, refreshed every two seconds with the selection kept, the
// chosen room's description in the "Game infos" panel, joining with an
// optional password (the session proves it; the room then sends its
// description), Create Game and Cancel.
#pragma once

#include <cstdint>

#include "multiplayer/lists/join_wait.h"
#include "multiplayer/lists/lan_sessions.h"
#include "multiplayer/lists/list_paging.h"
#include "platform/win/win_types.h"

struct NetPlayState;

inline constexpr int kLanGameName = 3500, kLanPassword = 3501, kLanFocusName = 3502, kLanFocusPassword = 3503;
inline constexpr int kLanCreate = 3504, kLanJoin = 3505, kLanList = 3506, kLanPanel = 3507, kLanBar = 3508;
inline constexpr int kLanCancel = 2;
inline constexpr uint32_t kLanGameLayout = 359;
inline constexpr uint32_t kLanTimer = 1, kLanTimerMs = 2000;

enum LanJoinState : uint32_t { kLanJoinIdle = 0, kLanJoinAsked = 1, kLanJoinWaiting = 2, kLanJoinDone = 3 };

// What the window knows, for its drawing and for tests.
struct LanGameView {
  uint32_t info = kLanInfoNone;
  uint32_t otherVersion = 0;
  uint32_t join = kLanJoinIdle;
  ListPage page;
  MapInfo map{};
  JoinWait wait;
};
const LanGameView& LanGameViewNow();

// The session service's calls the window makes, replaceable by tests that
// list sessions of their own making.
struct LanSessionService {
  void (*enumerate)(NetPlayState* state) = nullptr;  // refreshes gNetSessionList
  LanHostDataRead readHostData;
};
extern LanSessionService gLanSessionService;

bool IpxGameWindowCreate(plat::HWND parent, uintptr_t instance, void* state);
plat::LRESULT IpxGameWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::HWND IpxGameWindow();
// The consumer of session messages while the list is the route (receive
// thread): a room message (first word 2) from a player is handed to the
// window; anything else is dropped.
void IpxGameReceive(NetPlayState* state, const uint8_t* message, uint32_t size, uint32_t from, uint32_t to);
