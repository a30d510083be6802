#include "multiplayer/windows/lobby_link.h"

#include <mutex>

LobbyConnection gLobbyConnection;
TcpClient gUpdateConnection;

namespace {

// The game thread reports avatar items while the window thread sends its
// own requests: one lock keeps their bytes in the send buffer whole.
std::mutex gLobbySendLock;

}  // namespace

bool LobbyLinkReceive() { return gLobbyConnection.Receive(); }

std::span<const uint8_t> LobbyLinkPeek() {
  const int32_t n = gLobbyConnection.ReceivedLength();
  return {gLobbyConnection.ReceiveBuffer(), static_cast<size_t>(n > 0 ? n : 0)};
}

void LobbyLinkConsume(uint32_t n) { gLobbyConnection.Consume(static_cast<int32_t>(n)); }

void LobbyLinkFlush() {
  const std::lock_guard<std::mutex> hold(gLobbySendLock);
  gLobbyConnection.Flush();
}

bool LobbyLinkIsOpen() { return gLobbyConnection.GetSocket() != plat::INVALID_SOCKET; }
void LobbyLinkClose() {
  gLobbyConnection.Close();
  gLobbyConnection.connected = false;
}
void LobbyLinkMarkDisconnected() { gLobbyConnection.connected = false; }

bool LobbyLinkSend(std::string_view packet) {
  const std::lock_guard<std::mutex> hold(gLobbySendLock);
  return gLobbyConnection.Send(packet.data(), static_cast<int32_t>(packet.size()));
}
