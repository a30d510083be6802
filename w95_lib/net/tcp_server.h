// The TCP server of the game room: ten client slots, each with a receive and
// a send buffer, filled by accepted and by connected sockets, with socket
// notifications posted to a window. The host also listens; a joiner's
// connection to the host sits in a slot too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/net/winsock.h"

constexpr uint32_t kTcpSlotCount = 10;
constexpr uint32_t kTcpBufferSize = 16384;

struct TcpServerSlot {
  uint32_t used;
  uint32_t socket;
  plat::sockaddr_in peer;  // from accept
  uint32_t received;
  uint8_t receiveBuffer[kTcpBufferSize];
  uint32_t toSend;
  uint8_t sendBuffer[kTcpBufferSize];
};
static_assert(sizeof(TcpServerSlot) == 32800);
static_assert(offsetof(TcpServerSlot, peer) == 8);
static_assert(offsetof(TcpServerSlot, received) == 24);
static_assert(offsetof(TcpServerSlot, receiveBuffer) == 28);
static_assert(offsetof(TcpServerSlot, toSend) == 16412);
static_assert(offsetof(TcpServerSlot, sendBuffer) == 16416);

// Accepted clients from one address, and the time an accepted client may go
// without sending before a later accept closes it: one machine cannot take
// every slot, nor hold slots with connections that say nothing.
constexpr uint32_t kTcpDefaultPerAddress = 4;
constexpr uint32_t kTcpDefaultIdleMs = 60000;

struct TcpServer {
  bool initialised = false;
  plat::SOCKET listenSocket = plat::INVALID_SOCKET;
  plat::sockaddr_in listenAddress;
  bool listening = false;
  uint32_t clientCount = 0;  // slots in use
  TcpServerSlot slots[kTcpSlotCount] = {};
  // Beside each slot: whether it came from TcpServerAccept, and when its
  // client last sent (the active clock's milliseconds).
  bool accepted[kTcpSlotCount] = {};
  uint32_t lastHeard[kTcpSlotCount] = {};
  // Beside each slot: the number of the connection it holds, never given
  // twice by one server, so that what was granted to a connection is not
  // inherited by a later one on the same (reused) socket handle.
  uint64_t connectionNumber[kTcpSlotCount] = {};
  uint64_t lastConnectionNumber = 0;
  uint32_t perAddressLimit = kTcpDefaultPerAddress;
  uint32_t idleMs = kTcpDefaultIdleMs;
};

// The process's server; every call below without a server works on it. A
// process that plays several machines (tests) gives each its own server.
extern TcpServer gTcpServer;

// Prepares the slots once (starting Windows Sockets); false when it cannot start.
bool TcpServerInit();
// Closes every client and the listening socket.
void TcpServerShutdown();
// Listens on `port` (0: any free port) on every local address, with FD_ACCEPT
// posted to the window as `message`.
bool TcpServerListen(uint16_t port, plat::HWND window, uint32_t message);
// Accepts one connection into the first free slot with read, write, connect
// and close notifications, after closing the accepted clients gone idle; when
// no slot is free, or its address already holds its share of the slots, the
// connection is closed at once.
bool TcpServerAccept(plat::HWND window, uint32_t message);
// Sets the per-address share of the slots and the idle time (0: no limit).
void TcpServerSetLimits(uint32_t perAddress, uint32_t idleMs);
// Closes the accepted clients that have sent nothing for longer than the idle time.
void TcpServerCloseIdle();
// A new socket with the four notifications, connecting to the address (dotted,
// else resolved by name); true when connected or in progress.
bool TcpConnect(plat::SOCKET* out, const char* addressText, uint16_t port, plat::HWND window, uint32_t message);
// Puts a connected socket into the first free slot; closes it when none is free.
bool TcpServerAddClient(plat::SOCKET s);
// Frees every slot holding the socket, then closes it.
void TcpServerCloseClient(plat::SOCKET s);
// The number of the connection the socket's slot holds; 0 when it has none.
uint64_t TcpServerConnectionNumber(const TcpServer& server, plat::SOCKET s);
// Receives into the socket's slot; the slot, or null when the socket has no
// slot or failed (it is then closed).
TcpServerSlot* TcpServerReceive(plat::SOCKET s);
// Removes n bytes from the front of the slot's receive buffer (nothing when n
// exceeds what is there).
void TcpServerConsume(TcpServerSlot* slot, uint32_t n);
// Queues the bytes and sends what the socket takes; length 0 only flushes.
// False when the socket has no slot, the queue would fill, or the send
// failed: the client is then closed.
bool TcpServerSend(uint32_t length, const void* data, plat::SOCKET s);
// TcpServerSend to every used slot; true when every send succeeded.
bool TcpServerBroadcast(uint32_t length, const void* data);

// The same on a given server.
bool TcpServerInit(TcpServer& server);
void TcpServerShutdown(TcpServer& server);
bool TcpServerListen(TcpServer& server, uint16_t port, plat::HWND window, uint32_t message);
bool TcpServerAccept(TcpServer& server, plat::HWND window, uint32_t message);
void TcpServerSetLimits(TcpServer& server, uint32_t perAddress, uint32_t idleMs);
void TcpServerCloseIdle(TcpServer& server);
bool TcpConnect(TcpServer& server, plat::SOCKET* out, const char* addressText, uint16_t port, plat::HWND window,
                uint32_t message);
bool TcpServerAddClient(TcpServer& server, plat::SOCKET s);
void TcpServerCloseClient(TcpServer& server, plat::SOCKET s);
TcpServerSlot* TcpServerReceive(TcpServer& server, plat::SOCKET s);
bool TcpServerSend(TcpServer& server, uint32_t length, const void* data, plat::SOCKET s);
bool TcpServerBroadcast(TcpServer& server, uint32_t length, const void* data);
