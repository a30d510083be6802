/*
 * Turns socket notifications into the steps of a join: connect, send the request once, then read
 * until the host is lost. The members of JoinConnection are references, so a const one still
 * changes the window's own socket and flag.
 */
#include "multiplayer/lists/join_connection.h"

#include "multiplayer/lists/join_wait.h"
#include "w95_lib/net/tcp_server.h"

using namespace plat;

namespace {

// The socket is closed in any case, but only losing the current host is reported; a late event of
// an earlier attempt must not end the present one.
void ConnectionLost(const JoinConnection& c, const JoinConnectionCalls& calls, SOCKET socket) {
  TcpServerCloseClient(socket);
  if (socket != c.host) return;
  c.host = INVALID_SOCKET;
  // Before the request went out the window's own wait (a retry or a time
  // limit) decides what the player hears.
  if (c.pending) return;
  calls.hostLost();
}

}  // namespace

void JoinConnectionEvent(const JoinConnection& c, const JoinConnectionCalls& calls, SOCKET socket, uint16_t event,
                         uint16_t error) {
  switch (event) {
    case FD_CONNECT:
      if (error == 0) {
        TcpServerAddClient(socket);
        return;
      }
      TcpServerCloseClient(socket);
      if (socket == c.host) c.host = INVALID_SOCKET;
      return;
    case FD_WRITE:
      if (c.pending && socket == c.host) {
        c.pending = false;
        calls.sendRequest(socket);
      } else {
        TcpServerSend(0, nullptr, socket);
      }
      return;
    case FD_READ:
      // A failed read is handled exactly like a closed connection.
      if (!JoinHostRead(socket, c.inbox, c.window, c.message)) ConnectionLost(c, calls, socket);
      return;
    case FD_CLOSE: ConnectionLost(c, calls, socket); return;
    default: return;
  }
}
