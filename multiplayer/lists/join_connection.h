// What a joining window does with the notifications of its connection to the
// host: a connection made joins the engine's clients (a failed one is given
// up); the first chance to write sends the join request, later ones flush
// what waits; what the host sends is cut into room messages for the window;
// and the host's closing the connection, or sending bytes no host sends,
// loses it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/net/winsock.h"
#include "platform/win/win_types.h"

class RoomInbox;

// The window's side of the connection.
struct JoinConnection {
  plat::SOCKET& host;  // INVALID_SOCKET once the connection is given up
  bool& pending;       // the join request still waits for the connection
  RoomInbox& inbox;    // room messages from the host, `window` told by `message`
  plat::HWND window;
  uint32_t message;
};

struct JoinConnectionCalls {
  // The connection can be written for the first time: the request goes out.
  std::function<void(plat::SOCKET)> sendRequest;
  // The host was lost after the request went out (the socket is closed and
  // `host` given up already).
  std::function<void()> hostLost;
};

void JoinConnectionEvent(const JoinConnection& connection, const JoinConnectionCalls& calls, plat::SOCKET socket,
                         uint16_t event, uint16_t error);
