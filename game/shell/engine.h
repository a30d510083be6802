// The engine's start and end around the game: the display, whose primary the
// desktop shows, then sound and the local-network session layer, in the order
// start-up names them; at exit the sockets go first.
#pragma once

#include "platform/netplay/dp_results.h"
#include "platform/win/win_types.h"
#include "platform/records/table_entries.h"

struct NetPlayState;

// Window thread, at start-up on the main window: the display (which must
// start), then sound (which need not: without it the game runs silent), the
// session layer's receive thread (which must start) and its provider list
// (which must be read). False when one of them failed; the caller then shuts
// the engine down.
bool EngineStart(plat::HWND mainWindow);
// Window thread, at exit, after the game thread has ended: the TCP server,
// the UDP endpoint and the socket library.
void SocketsShutdown();
// Window thread, at exit, after the sockets: the session layer, sound, the
// cursor, then the display.
void EngineShutdown();

// The network calls of start and exit. Tests replace them to make start-up
// fail or to see the order of the way out.
struct EngineNetCalls {
  bool (*NetPlayInit)(NetPlayState* state);
  plat::HRESULT (*NetPlayEnumConnections)(plat::HWND window);
  void (*NetPlayShutdown)(NetPlayState* state);
  void (*TcpServerShutdown)();
  void (*UdpShutdown)();
  void (*SockCleanup)();
};
TABLE_ENTRIES(EngineNetCalls, NetPlayInit, NetPlayEnumConnections, NetPlayShutdown, TcpServerShutdown, UdpShutdown, SockCleanup)
extern EngineNetCalls gEngineNetCalls;
void EngineNetCallsReset();
