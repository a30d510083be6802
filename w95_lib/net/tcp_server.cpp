/*
 * Keeps up to ten sockets in fixed slots and moves bytes between them and per-slot buffers. A
 * socket enters by TcpServerAccept, or by TcpConnect followed by TcpServerAddClient; after that
 * the socket handle is the key by which receive, send and close find its slot. Received bytes pile
 * up until TcpServerConsume removes them, and unsent bytes wait for the next TcpServerSend. Idle
 * time and the per-address share apply to accepted clients only. No lock guards a server's state,
 * so calls on one server must not overlap.
 */
#include "w95_lib/net/tcp_server.h"

#include <cstring>

#include "platform/clock/clock.h"
#include "w95_lib/net/sock_services.h"

TcpServer gTcpServer;

namespace {

constexpr uint32_t kClientEvents = plat::FD_READ | plat::FD_WRITE | plat::FD_CONNECT | plat::FD_CLOSE;

// The `used` test matters: FreeSlot leaves the old handle in the slot, and the system may give the
// same handle to a new socket.
TcpServerSlot* FindSlot(TcpServer& t, plat::SOCKET s) {
  for (TcpServerSlot& slot : t.slots) {
    if (slot.used && slot.socket == s) return &slot;
  }
  return nullptr;
}

size_t SlotIndex(const TcpServer& t, const TcpServerSlot& slot) { return static_cast<size_t>(&slot - t.slots); }

// Resets both buffer counts, so nothing of the slot's former client is read or sent as the new
// one's. The peer stays blank here; TcpServerAccept fills it in afterwards.
TcpServerSlot* TakeFreeSlot(TcpServer& t, plat::SOCKET s, bool accepted) {
  for (TcpServerSlot& slot : t.slots) {
    if (slot.used) continue;
    slot.used = 1;
    slot.socket = s;
    slot.peer = plat::sockaddr_in();
    slot.received = 0;
    slot.toSend = 0;
    t.accepted[SlotIndex(t, slot)] = accepted;
    t.lastHeard[SlotIndex(t, slot)] = plat::ActiveClock().Now();
    // Incremented before use, so numbers start at 1 and 0 is left to mean "no connection" in
    // TcpServerConnectionNumber.
    t.connectionNumber[SlotIndex(t, slot)] = ++t.lastConnectionNumber;
    ++t.clientCount;
    return &slot;
  }
  return nullptr;
}

uint32_t AcceptedFrom(TcpServer& t, uint32_t address) {
  uint32_t n = 0;
  for (const TcpServerSlot& slot : t.slots) {
    n += slot.used && t.accepted[SlotIndex(t, slot)] && slot.peer.sin_addr == address;
  }
  return n;
}

// Only the bookkeeping changes; closing the socket is up to the caller.
void FreeSlot(TcpServer& t, TcpServerSlot& slot) {
  slot.used = 0;
  slot.received = 0;
  slot.toSend = 0;
  if (t.clientCount > 0) --t.clientCount;
}

void EmptySlots(TcpServer& t) {
  for (TcpServerSlot& slot : t.slots) {
    slot.used = 0;
    slot.received = 0;
    slot.toSend = 0;
  }
  t.clientCount = 0;
}

}  // namespace

// The flag is set only after a successful start, so a failure can be retried; once set, the slots
// are not touched here again.
bool TcpServerInit(TcpServer& t) {
  if (t.initialised) return true;
  if (!SockStartup(2, 0)) return false;
  EmptySlots(t);
  t.initialised = true;
  return true;
}

void TcpServerShutdown(TcpServer& t) {
  for (TcpServerSlot& slot : t.slots) {
    if (slot.used) TcpServerCloseClient(t, slot.socket);
  }
  if (t.listening) {
    SockCloseGracefully(t.listenSocket);
    t.listenSocket = plat::INVALID_SOCKET;
    t.listening = false;
  }
}

bool TcpServerListen(TcpServer& t, uint16_t port, plat::HWND window, uint32_t message) {
  if (!TcpServerInit(t)) return false;
  EmptySlots(t);
  plat::SOCKET s = plat::socket(plat::AF_INET, plat::SOCK_STREAM, plat::IPPROTO_TCP);
  if (s == plat::INVALID_SOCKET) return false;
  plat::sockaddr_in any;
  any.sin_family = plat::AF_INET;
  any.sin_port = plat::htons(port);
  any.sin_addr = plat::INADDR_ANY;
  // The steps run in this order and the first failure closes the socket. getsockname comes last to
  // record the real port, which matters when `port` is 0 and the system chose one.
  if (plat::bind(s, &any) != 0 || plat::listen(s, 5) != 0 ||
      plat::WSAAsyncSelect(s, window, message, plat::FD_ACCEPT) != 0 ||
      plat::getsockname(s, &t.listenAddress) != 0) {
    plat::closesocket(s);
    return false;
  }
  t.listenSocket = s;
  t.listening = true;
  return true;
}

void TcpServerSetLimits(TcpServer& t, uint32_t perAddress, uint32_t idleMs) {
  t.perAddressLimit = perAddress;
  t.idleMs = idleMs;
}

void TcpServerCloseIdle(TcpServer& t) {
  if (t.idleMs == 0) return;
  uint32_t now = plat::ActiveClock().Now();
  for (TcpServerSlot& slot : t.slots) {
    size_t i = SlotIndex(t, slot);
    // The unsigned difference stays right when the millisecond counter wraps: heard at 0xFFFFFFF0
    // and now 5 gives 21. Exactly `idleMs` of silence is still allowed.
    if (slot.used && t.accepted[i] && now - t.lastHeard[i] > t.idleMs) {
      TcpServerCloseClient(t, slot.socket);
    }
  }
}

bool TcpServerAccept(TcpServer& t, plat::HWND window, uint32_t message) {
  plat::sockaddr_in peer;
  plat::SOCKET s = plat::accept(t.listenSocket, &peer);
  if (s == plat::INVALID_SOCKET) return false;
  // Idle clients go before the counting, so the slots they held can serve this connection, both in
  // total and in its address's share.
  TcpServerCloseIdle(t);
  // The new connection has no slot yet and is not counted: with a limit of 4, an address holding
  // three slots gets a fourth, and one holding four is refused.
  bool withinShare = t.perAddressLimit == 0 || AcceptedFrom(t, peer.sin_addr) < t.perAddressLimit;
  if (t.clientCount < kTcpSlotCount && withinShare) {
    if (TcpServerSlot* slot = TakeFreeSlot(t, s, true)) {
      slot->peer = peer;
      if (plat::WSAAsyncSelect(s, window, message, kClientEvents) == 0) return true;
      FreeSlot(t, *slot);
    }
  }
  SockCloseGracefully(s);
  return false;
}

// Takes no slot: the caller gets the socket in `*out`, written only on success, and hands it to
// TcpServerAddClient to send and receive through the server.
bool TcpConnect(TcpServer& t, plat::SOCKET* out, const char* addressText, uint16_t port, plat::HWND window, uint32_t message) {
  t.listening = false;
  if (!SockStartup(2, 0)) return false;
  plat::sockaddr_in to;
  TcpMakeAddress(&to, addressText, port);
  // inet_addr gives INADDR_NONE for text that is not a dotted address, so the text is then tried
  // as a host name.
  if (to.sin_addr == plat::INADDR_NONE) {
    plat::HostEntry host;
    if (!plat::GetHostByName(addressText, &host) || host.addresses.empty()) return false;
    to.sin_addr = host.addresses.front();
  }
  plat::SOCKET s = plat::socket(plat::AF_INET, plat::SOCK_STREAM, plat::IPPROTO_TCP);
  if (s == plat::INVALID_SOCKET) return false;
  // Asking for notifications makes the socket non-blocking, so connect normally reports
  // WSAEWOULDBLOCK; that means in progress, and FD_CONNECT later brings the outcome. Asking first
  // also means the notification cannot be missed.
  if (plat::WSAAsyncSelect(s, window, message, kClientEvents) != 0 ||
      (plat::connect(s, &to) != 0 && plat::WSAGetLastError() != plat::WSAEWOULDBLOCK)) {
    plat::closesocket(s);
    return false;
  }
  *out = s;
  return true;
}

// Marked as not accepted, so a joiner's quiet connection to its host is never closed as idle.
bool TcpServerAddClient(TcpServer& t, plat::SOCKET s) {
  if (TakeFreeSlot(t, s, false)) return true;
  SockCloseGracefully(s);
  return false;
}

uint64_t TcpServerConnectionNumber(const TcpServer& t, plat::SOCKET s) {
  for (const TcpServerSlot& slot : t.slots) {
    if (slot.used && slot.socket == s) return t.connectionNumber[SlotIndex(t, slot)];
  }
  return 0;
}

// Closes the socket even when no slot holds it. Any pointer to the slot is stale afterwards, since
// the next client may take it.
void TcpServerCloseClient(TcpServer& t, plat::SOCKET s) {
  for (TcpServerSlot& slot : t.slots) {
    if (slot.used && slot.socket == s) FreeSlot(t, slot);
  }
  SockCloseGracefully(s);
}

TcpServerSlot* TcpServerReceive(TcpServer& t, plat::SOCKET s) {
  TcpServerSlot* slot = FindSlot(t, s);
  if (!slot) {
    SockCloseGracefully(s);
    return nullptr;
  }
  // Appends behind what is still unconsumed: with 100 bytes waiting, at most 16284 more are read.
  int n = plat::recv(s, slot->receiveBuffer + slot->received, static_cast<int>(kTcpBufferSize - slot->received), 0);
  if (n == plat::SOCKET_ERROR) {
    // Nothing to read yet is no failure; the slot comes back with its earlier bytes intact.
    if (plat::WSAGetLastError() == plat::WSAEWOULDBLOCK) return slot;
    TcpServerCloseClient(t, s);
    return nullptr;
  }
  slot->received += static_cast<uint32_t>(n);
  // A receive of 0 bytes does not count as hearing from the client, so it does not put off the
  // idle close.
  if (n > 0) t.lastHeard[SlotIndex(t, *slot)] = plat::ActiveClock().Now();
  return slot;
}

void TcpServerConsume(TcpServerSlot* slot, uint32_t n) {
  if (!slot || n > slot->received) return;
  std::memmove(slot->receiveBuffer, slot->receiveBuffer + n, slot->received - n);
  slot->received -= n;
}

bool TcpServerSend(TcpServer& t, uint32_t length, const void* data, plat::SOCKET s) {
  TcpServerSlot* slot = FindSlot(t, s);
  if (!slot) {
    SockCloseGracefully(s);
    return false;
  }
  if (length > 0) {
    // The queue never fills completely.
    if (length >= kTcpBufferSize - slot->toSend) {
      TcpServerCloseClient(t, s);
      return false;
    }
    // New bytes go behind the queued ones, which keeps the stream in order.
    std::memcpy(slot->sendBuffer + slot->toSend, data, length);
    slot->toSend += length;
  } else if (slot->toSend == 0) {
    return true;
  }
  int n = plat::send(s, slot->sendBuffer, static_cast<int>(slot->toSend), 0);
  if (n == plat::SOCKET_ERROR) {
    // The queue is kept for a later call, so true means queued or sent, not delivered.
    if (plat::WSAGetLastError() == plat::WSAEWOULDBLOCK) return true;
    TcpServerCloseClient(t, s);
    return false;
  }
  // The socket may take only a part: of 150 queued bytes with 60 taken, the other 90 move to the
  // front.
  std::memmove(slot->sendBuffer, slot->sendBuffer + n, slot->toSend - static_cast<uint32_t>(n));
  slot->toSend -= static_cast<uint32_t>(n);
  return true;
}

bool TcpServerBroadcast(TcpServer& t, uint32_t length, const void* data) {
  bool all = true;
  for (TcpServerSlot& slot : t.slots) {
    // The send stands before `&& all`, so one failed client does not stop the sends to the rest.
    if (slot.used) all = TcpServerSend(t, length, data, slot.socket) && all;
  }
  return all;
}

// The process's own server, as the game uses it.
bool TcpServerInit() { return TcpServerInit(gTcpServer); }
void TcpServerShutdown() { TcpServerShutdown(gTcpServer); }
bool TcpServerListen(uint16_t port, plat::HWND window, uint32_t message) {
  return TcpServerListen(gTcpServer, port, window, message);
}
bool TcpServerAccept(plat::HWND window, uint32_t message) { return TcpServerAccept(gTcpServer, window, message); }
void TcpServerSetLimits(uint32_t perAddress, uint32_t idleMs) { TcpServerSetLimits(gTcpServer, perAddress, idleMs); }
void TcpServerCloseIdle() { TcpServerCloseIdle(gTcpServer); }
bool TcpConnect(plat::SOCKET* out, const char* addressText, uint16_t port, plat::HWND window, uint32_t message) {
  return TcpConnect(gTcpServer, out, addressText, port, window, message);
}
bool TcpServerAddClient(plat::SOCKET s) { return TcpServerAddClient(gTcpServer, s); }
void TcpServerCloseClient(plat::SOCKET s) { TcpServerCloseClient(gTcpServer, s); }
TcpServerSlot* TcpServerReceive(plat::SOCKET s) { return TcpServerReceive(gTcpServer, s); }
bool TcpServerSend(uint32_t length, const void* data, plat::SOCKET s) { return TcpServerSend(gTcpServer, length, data, s); }
bool TcpServerBroadcast(uint32_t length, const void* data) { return TcpServerBroadcast(gTcpServer, length, data); }
