#include "w95_lib/net/tcp_server.h"

#include <cstring>

#include "platform/clock/clock.h"
#include "w95_lib/net/sock_services.h"

TcpServer gTcpServer;

namespace {

constexpr uint32_t kClientEvents = plat::FD_READ | plat::FD_WRITE | plat::FD_CONNECT | plat::FD_CLOSE;

TcpServerSlot* FindSlot(plat::SOCKET s) {
  for (TcpServerSlot& slot : gTcpServer.slots) {
    if (slot.used && slot.socket == s) return &slot;
  }
  return nullptr;
}

size_t SlotIndex(const TcpServerSlot& slot) { return static_cast<size_t>(&slot - gTcpServer.slots); }

TcpServerSlot* TakeFreeSlot(plat::SOCKET s, bool accepted) {
  for (TcpServerSlot& slot : gTcpServer.slots) {
    if (slot.used) continue;
    slot.used = 1;
    slot.socket = s;
    slot.peer = plat::sockaddr_in();
    slot.received = 0;
    slot.toSend = 0;
    gTcpServer.accepted[SlotIndex(slot)] = accepted;
    gTcpServer.lastHeard[SlotIndex(slot)] = plat::ActiveClock().Now();
    ++gTcpServer.clientCount;
    return &slot;
  }
  return nullptr;
}

uint32_t AcceptedFrom(uint32_t address) {
  uint32_t n = 0;
  for (const TcpServerSlot& slot : gTcpServer.slots) {
    n += slot.used && gTcpServer.accepted[SlotIndex(slot)] && slot.peer.sin_addr == address;
  }
  return n;
}

void FreeSlot(TcpServerSlot& slot) {
  slot.used = 0;
  slot.received = 0;
  slot.toSend = 0;
  if (gTcpServer.clientCount > 0) --gTcpServer.clientCount;
}

void EmptySlots() {
  for (TcpServerSlot& slot : gTcpServer.slots) {
    slot.used = 0;
    slot.received = 0;
    slot.toSend = 0;
  }
  gTcpServer.clientCount = 0;
}

}  // namespace

bool TcpServerInit() {
  if (gTcpServer.initialised) return true;
  if (!SockStartup(2, 0)) return false;
  EmptySlots();
  gTcpServer.initialised = true;
  return true;
}

void TcpServerShutdown() {
  for (TcpServerSlot& slot : gTcpServer.slots) {
    if (slot.used) TcpServerCloseClient(slot.socket);
  }
  if (gTcpServer.listening) {
    SockCloseGracefully(gTcpServer.listenSocket);
    gTcpServer.listenSocket = plat::INVALID_SOCKET;
    gTcpServer.listening = false;
  }
}

bool TcpServerListen(uint16_t port, plat::HWND window, uint32_t message) {
  if (!TcpServerInit()) return false;
  EmptySlots();
  plat::SOCKET s = plat::socket(plat::AF_INET, plat::SOCK_STREAM, plat::IPPROTO_TCP);
  if (s == plat::INVALID_SOCKET) return false;
  plat::sockaddr_in any;
  any.sin_family = plat::AF_INET;
  any.sin_port = plat::htons(port);
  any.sin_addr = plat::INADDR_ANY;
  if (plat::bind(s, &any) != 0 || plat::listen(s, 5) != 0 ||
      plat::WSAAsyncSelect(s, window, message, plat::FD_ACCEPT) != 0 ||
      plat::getsockname(s, &gTcpServer.listenAddress) != 0) {
    plat::closesocket(s);
    return false;
  }
  gTcpServer.listenSocket = s;
  gTcpServer.listening = true;
  return true;
}

void TcpServerSetLimits(uint32_t perAddress, uint32_t idleMs) {
  gTcpServer.perAddressLimit = perAddress;
  gTcpServer.idleMs = idleMs;
}

void TcpServerCloseIdle() {
  if (gTcpServer.idleMs == 0) return;
  uint32_t now = plat::ActiveClock().Now();
  for (TcpServerSlot& slot : gTcpServer.slots) {
    size_t i = SlotIndex(slot);
    if (slot.used && gTcpServer.accepted[i] && now - gTcpServer.lastHeard[i] > gTcpServer.idleMs) {
      TcpServerCloseClient(slot.socket);
    }
  }
}

bool TcpServerAccept(plat::HWND window, uint32_t message) {
  plat::sockaddr_in peer;
  plat::SOCKET s = plat::accept(gTcpServer.listenSocket, &peer);
  if (s == plat::INVALID_SOCKET) return false;
  TcpServerCloseIdle();
  bool withinShare = gTcpServer.perAddressLimit == 0 || AcceptedFrom(peer.sin_addr) < gTcpServer.perAddressLimit;
  if (gTcpServer.clientCount < kTcpSlotCount && withinShare) {
    if (TcpServerSlot* slot = TakeFreeSlot(s, true)) {
      slot->peer = peer;
      if (plat::WSAAsyncSelect(s, window, message, kClientEvents) == 0) return true;
      FreeSlot(*slot);
    }
  }
  SockCloseGracefully(s);
  return false;
}

bool TcpConnect(plat::SOCKET* out, const char* addressText, uint16_t port, plat::HWND window, uint32_t message) {
  gTcpServer.listening = false;
  if (!SockStartup(2, 0)) return false;
  plat::sockaddr_in to;
  TcpMakeAddress(&to, addressText, port);
  if (to.sin_addr == plat::INADDR_NONE) {
    plat::HostEntry host;
    if (!plat::GetHostByName(addressText, &host) || host.addresses.empty()) return false;
    to.sin_addr = host.addresses.front();
  }
  plat::SOCKET s = plat::socket(plat::AF_INET, plat::SOCK_STREAM, plat::IPPROTO_TCP);
  if (s == plat::INVALID_SOCKET) return false;
  if (plat::WSAAsyncSelect(s, window, message, kClientEvents) != 0 ||
      (plat::connect(s, &to) != 0 && plat::WSAGetLastError() != plat::WSAEWOULDBLOCK)) {
    plat::closesocket(s);
    return false;
  }
  *out = s;
  return true;
}

bool TcpServerAddClient(plat::SOCKET s) {
  if (TakeFreeSlot(s, false)) return true;
  SockCloseGracefully(s);
  return false;
}

void TcpServerCloseClient(plat::SOCKET s) {
  for (TcpServerSlot& slot : gTcpServer.slots) {
    if (slot.used && slot.socket == s) FreeSlot(slot);
  }
  SockCloseGracefully(s);
}

TcpServerSlot* TcpServerReceive(plat::SOCKET s) {
  TcpServerSlot* slot = FindSlot(s);
  if (!slot) {
    SockCloseGracefully(s);
    return nullptr;
  }
  int n = plat::recv(s, slot->receiveBuffer + slot->received, static_cast<int>(kTcpBufferSize - slot->received), 0);
  if (n == plat::SOCKET_ERROR) {
    if (plat::WSAGetLastError() == plat::WSAEWOULDBLOCK) return slot;
    TcpServerCloseClient(s);
    return nullptr;
  }
  slot->received += static_cast<uint32_t>(n);
  if (n > 0) gTcpServer.lastHeard[SlotIndex(*slot)] = plat::ActiveClock().Now();
  return slot;
}

void TcpServerConsume(TcpServerSlot* slot, uint32_t n) {
  if (!slot || n > slot->received) return;
  std::memmove(slot->receiveBuffer, slot->receiveBuffer + n, slot->received - n);
  slot->received -= n;
}

bool TcpServerSend(uint32_t length, const void* data, plat::SOCKET s) {
  TcpServerSlot* slot = FindSlot(s);
  if (!slot) {
    SockCloseGracefully(s);
    return false;
  }
  if (length > 0) {
    // The queue never fills completely.
    if (length >= kTcpBufferSize - slot->toSend) {
      TcpServerCloseClient(s);
      return false;
    }
    std::memcpy(slot->sendBuffer + slot->toSend, data, length);
    slot->toSend += length;
  } else if (slot->toSend == 0) {
    return true;
  }
  int n = plat::send(s, slot->sendBuffer, static_cast<int>(slot->toSend), 0);
  if (n == plat::SOCKET_ERROR) {
    if (plat::WSAGetLastError() == plat::WSAEWOULDBLOCK) return true;
    TcpServerCloseClient(s);
    return false;
  }
  std::memmove(slot->sendBuffer, slot->sendBuffer + n, slot->toSend - static_cast<uint32_t>(n));
  slot->toSend -= static_cast<uint32_t>(n);
  return true;
}

bool TcpServerBroadcast(uint32_t length, const void* data) {
  bool all = true;
  for (TcpServerSlot& slot : gTcpServer.slots) {
    if (slot.used) all = TcpServerSend(length, data, slot.socket) && all;
  }
  return all;
}
