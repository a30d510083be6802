/*
 * Brings up the display, sound and the network session layer, and takes them down again in two
 * separate calls. The network calls go through a replaceable table, and the window given at start
 * is kept because the display's shutdown needs it.
 */
#include "game/shell/engine.h"

#include "game/shell/primary_presenter.h"
#include "platform/display/dd_results.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/net/udp_endpoint.h"
#include "w95_lib/sound/sound_channels.h"

namespace {
plat::HWND gEngineWindow = 0;

constexpr EngineNetCalls kNetCalls{
    .NetPlayInit = NetPlayInit,
    .NetPlayEnumConnections = NetPlayEnumConnections,
    .NetPlayShutdown = NetPlayShutdown,
    .TcpServerShutdown = TcpServerShutdown,
    .UdpShutdown = UdpShutdown,
    .SockCleanup = SockCleanup,
};
}  // namespace

EngineNetCalls gEngineNetCalls = kNetCalls;

void EngineNetCallsReset() { gEngineNetCalls = kNetCalls; }

bool EngineStart(plat::HWND mainWindow) {
  // Stored before anything can fail, so EngineShutdown has the window even after a failed start.
  gEngineWindow = mainWindow;
  PrimaryPresenterInstall();
  if (plat::Failed(DisplayInit(mainWindow))) return false;
  // A machine without a working sound device plays the game silent.
  SoundInit();
  if (!gEngineNetCalls.NetPlayInit(&gNetPlayState)) return false;
  return gEngineNetCalls.NetPlayEnumConnections(mainWindow) >= 0;
}

void SocketsShutdown() {
  gEngineNetCalls.TcpServerShutdown();
  gEngineNetCalls.UdpShutdown();
  gEngineNetCalls.SockCleanup();
}

void EngineShutdown() {
  gEngineNetCalls.NetPlayShutdown(&gNetPlayState);
  SoundShutdown();
  CursorHide();
  CursorReleaseSurfaces();
  DisplayShutdown(gEngineWindow);
  // The presenter was installed before the display started, so it goes only after the display has
  // shut down.
  PrimaryPresenterRemove();
  gEngineWindow = 0;
}
