/*
 * Ties the two sockets to the objects that interpret their bytes. Lobby events go to the
 * LoginSession and the connected flag follows; update bytes go to the UpdateDownload, whose new
 * steps are answered here and then left in the vector for the caller to show.
 */
#include "multiplayer/windows/login_links.h"

#include "multiplayer/net/lobby_update.h"
#include "multiplayer/windows/lobby_link.h"

void LoginLinkPacket(LoginSession& session, std::span<const uint8_t> packet) {
  session.Packet(packet);
  // Handling the packet may itself have closed the connection, so the socket is looked at again
  // before the flag goes up.
  if (session.loggedIn && LobbyLinkIsOpen()) gLobbyConnection.connected = true;
}

void LoginLinkClosed(LoginSession& session) {
  session.Closed();
  gLobbyConnection.connected = false;
}

bool LoginLinkUpdateReadable(UpdateDownload& download, std::vector<UpdateStep>& steps) {
  if (gUpdateConnection.GetSocket() == plat::INVALID_SOCKET) return true;
  if (!gUpdateConnection.Receive()) return false;
  const int32_t waiting = gUpdateConnection.ReceivedLength();
  // The vector may still hold steps of an earlier call; starting from here keeps them from being
  // acknowledged twice.
  const size_t first = steps.size();
  const size_t taken =
      download.Take({gUpdateConnection.ReceiveBuffer(), static_cast<size_t>(waiting > 0 ? waiting : 0)}, steps);
  gUpdateConnection.Consume(static_cast<int32_t>(taken));
  for (size_t i = first; i < steps.size(); ++i) {
    if (steps[i].kind == UpdateStep::kAcknowledge) {
      const std::string ack = LobbyUpdateAckPacket(steps[i].value);
      gUpdateConnection.Send(ack.data(), static_cast<int32_t>(ack.size()));
    } else if (steps[i].kind == UpdateStep::kFailed) {
      // Nothing more of this download is wanted: the server must not wait on
      // acknowledgements that will never come.
      gUpdateConnection.Close();
      break;
    }
  }
  return true;
}

void LoginLinkUpdateClosed(UpdateDownload& download) {
  gUpdateConnection.Close();
  download.Closed();
}
