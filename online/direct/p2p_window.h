// The direct connection ("P2P") window of network mode 1: two players meet
// without the lobby server. It shows the player's name, the player's own
// address and the host address to join; Host goes on to the Create Game
// window, Join connects by TCP to the host's room, sends the room's join
// request and, once the host has sent its room description, opens the game
// room as a joining player. A connection that does not come up is tried
// again every five seconds at the address first tried.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/interface/narrow_table.h"
#include "multiplayer/lists/join_wait.h"
#include "platform/net/winsock.h"
#include "platform/win/win_types.h"
#include "platform/records/table_entries.h"

inline constexpr int kP2PInfo = 6500, kP2PHost = 6501, kP2PJoin = 6502, kP2PName = 6503, kP2POwnAddress = 6504,
                     kP2PAddress = 6505, kP2PCancel = 2, kP2PTab = 40001;
inline constexpr uint32_t kP2PLayout = 363, kP2PInfoText = 347;
inline constexpr uint32_t kP2PRetryTimer = 1, kP2PRetryMs = 5000;
// What P2PConnect answers when the first connection cannot start.
inline constexpr uint32_t kP2PConnectFailed = 0x887700AA;
inline constexpr size_t kP2PNameMax = 32, kP2PAddressMax = 128;

// The room password a launch by another program names (the launch itself
// is the room's LaunchedFromCommandLine).
struct P2PCalls {
  NarrowEntry<std::string()> launchPassword;
};
TABLE_ENTRIES(P2PCalls, launchPassword)
extern P2PCalls gP2PCalls;

// What the window knows, for its drawing and for tests.
struct P2PView {
  bool connecting = false;
  bool joined = false;
  bool retrying = false;  // the retry timer runs
  plat::SOCKET host = plat::INVALID_SOCKET;
  std::string address;    // the address being joined
  uint16_t port = 0;
  std::string name;       // the name the join request carries
  JoinWait wait;
};
const P2PView& P2PViewNow();
plat::HWND P2PWindow();

bool P2PWindowCreate(plat::HWND parent, uintptr_t instance, void* state);
plat::LRESULT P2PWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// Connects to `address` and waits in a Cancel box saying `boxText`: 0 when
// the box ends, kP2PConnectFailed (negative as a signed value) when the
// connection cannot start.
// An address may name the host's port after a colon ("10.0.0.2:7002"): a
// host whose settings give its room another port than this machine's can
// still be joined; a bare address uses `port`.
int32_t P2PConnect(const std::string& boxText, const std::string& address, uint16_t port);
// The host part of `address` and the port it names (`port` when it names
// none, or names no port from 1 to 65535).
std::pair<std::string, uint16_t> P2PAddressPort(const std::string& address, uint16_t port);
// One notification of the host connection.
void P2PSocketEvent(plat::SOCKET socket, uint16_t event, uint16_t error);
// The launch's join: the window opened (when it is not), its Name set to the
// launch's `name` (when one is given) and the address joined under `shown`;
// negative when the connection cannot start (kP2PNoWindow when the window
// cannot be made).
inline constexpr int32_t kP2PNoWindow = -2;
int32_t P2PLaunchJoin(const char* address, const char* shown, const char* name);
