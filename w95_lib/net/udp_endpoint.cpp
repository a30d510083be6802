/*
 * Opens, polls, writes and closes a non-blocking UDP socket whose state lives in a UdpEndpoint;
 * the overloads without an endpoint pass gUdpEndpoint to the ones that do the work. A receive
 * reads the socket only while fill is 0 and consuming lowers fill, so a caller alternates the two.
 * Opening first closes the endpoint's earlier socket, and shutdown does nothing until an open has
 * got past the socket start-up.
 */
#include "w95_lib/net/udp_endpoint.h"

#include <cstring>

#include "w95_lib/net/sock_services.h"

UdpEndpoint gUdpEndpoint;
plat::sockaddr_in UdpPeerAddresses[8];

namespace {

// Port 0 marks an entry that matches nobody, so a zeroed slot lets no sender in.
bool IsPeer(const UdpEndpoint& u, const plat::sockaddr_in& from) {
  const plat::sockaddr_in* peers = u.peers ? u.peers : UdpPeerAddresses;
  for (int i = 0; i < 8; ++i) {
    const plat::sockaddr_in& peer = peers[i];
    if (peer.sin_addr == from.sin_addr && peer.sin_port == from.sin_port && peer.sin_port != 0) return true;
  }
  return false;
}

void CloseEndpoint(UdpEndpoint& u) {
  u.fill = 0;
  if (u.socket == plat::INVALID_SOCKET) return;
  // The socket is non-blocking, so an empty queue ends the drain with SOCKET_ERROR. The buffer
  // serves as scratch space here.
  for (uint32_t i = 0; i < kUdpDrainLimit; ++i) {
    if (plat::recvfrom(u.socket, u.buffer, sizeof u.buffer, 0, nullptr) == plat::SOCKET_ERROR) break;
  }
  u.fill = 0;
  plat::shutdown(u.socket, plat::SD_BOTH);
  plat::closesocket(u.socket);
  u.socket = plat::INVALID_SOCKET;
}

plat::SOCKET FailOpen(plat::SOCKET s) {
  plat::shutdown(s, plat::SD_BOTH);
  plat::closesocket(s);
  return plat::INVALID_SOCKET;
}

}  // namespace

plat::SOCKET UdpOpen(const char* addressText, uint16_t port) { return UdpOpen(gUdpEndpoint, addressText, port); }
void UdpShutdown() { UdpShutdown(gUdpEndpoint); }
int32_t UdpReceive() { return UdpReceive(gUdpEndpoint); }
void UdpConsume(uint32_t n) { UdpConsume(gUdpEndpoint, n); }
bool UdpSendTo(uint32_t length, const void* data, const plat::sockaddr_in* to) {
  return UdpSendTo(gUdpEndpoint, length, data, to);
}
void UdpAcceptPeersOnly(bool on) { UdpAcceptPeersOnly(gUdpEndpoint, on); }

plat::SOCKET UdpOpen(UdpEndpoint& u, const char* addressText, uint16_t port) {
  if (!SockStartup(2, 0)) return plat::INVALID_SOCKET;
  // Set before the socket exists, so a UdpShutdown after a failed open still clears the flags;
  // CloseEndpoint then finds no socket and returns early.
  u.opened = true;
  CloseEndpoint(u);
  plat::SOCKET s = plat::socket(plat::AF_INET, plat::SOCK_DGRAM, plat::IPPROTO_UDP);
  if (s == plat::INVALID_SOCKET) return plat::INVALID_SOCKET;
  int largest = 0;
  if (plat::setsockopt(s, plat::SOL_SOCKET, plat::SO_RCVBUF, kUdpSocketBufferSize) != 0 ||
      plat::setsockopt(s, plat::SOL_SOCKET, plat::SO_SNDBUF, kUdpSocketBufferSize) != 0 ||
      plat::getsockopt(s, plat::SOL_SOCKET, plat::SO_MAX_MSG_SIZE, &largest) != 0 || largest < 1) {
    return FailOpen(s);
  }
  // Keeps 32 bytes below the reported limit: 65507 gives 65475. A limit of exactly 32 stays 32,
  // because UdpSendTo refuses a maxDatagram of 0.
  u.maxDatagram = largest == 32 ? 32u : static_cast<uint32_t>(largest) - 32;
  uint32_t on = 1;
  plat::sockaddr_in local;
  UdpMakeAddress(&local, addressText, port);
  if (plat::ioctlsocket(s, plat::FIONBIO, &on) != 0 || plat::bind(s, &local) != 0 ||
      plat::getsockname(s, &u.address) != 0) {
    return FailOpen(s);
  }
  // Stored only after each step has succeeded, so a failed open leaves INVALID_SOCKET here.
  u.socket = s;
  return s;
}

void UdpShutdown(UdpEndpoint& u) {
  if (!u.opened) return;
  CloseEndpoint(u);
  u.opened = false;
  u.peersOnly = false;
}

int32_t UdpReceive(UdpEndpoint& u) {
  if (u.fill > 0) return static_cast<int32_t>(u.fill);
  for (uint32_t skipped = 0; skipped <= kUdpSkipLimit; ++skipped) {
    plat::sockaddr_in from;
    int n = plat::recvfrom(u.socket, u.buffer, sizeof u.buffer, 0, &from);
    if (n == plat::SOCKET_ERROR) {
      return plat::WSAGetLastError() == plat::WSAEWOULDBLOCK ? 0 : -1;
    }
    // A dropped datagram has already overwritten the buffer, but fill is still 0, so its bytes are
    // not reported.
    if (u.peersOnly && !IsPeer(u, from)) continue;
    u.sender = from;
    u.fill = static_cast<uint32_t>(n);
    return n;
  }
  return 0;
}

void UdpConsume(UdpEndpoint& u, uint32_t n) {
  if (n > u.fill) return;
  // The two ranges overlap when more than n bytes remain, which memcpy would not allow.
  std::memmove(u.buffer, u.buffer + n, u.fill - n);
  u.fill -= n;
}

bool UdpSendTo(const UdpEndpoint& u, uint32_t length, const void* data, const plat::sockaddr_in* to) {
  if (u.maxDatagram == 0) return false;
  // Whole records per datagram, so that no record is split; a largest
  // datagram below one record can only send pieces of one.
  uint32_t whole = u.maxDatagram / kCommandRecordSize * kCommandRecordSize;
  if (whole == 0) whole = u.maxDatagram;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (length > 0) {
    // With maxDatagram 1000, whole is 27 x 36 = 972, so 1008 bytes go out as 972 and 36.
    uint32_t piece = length < u.maxDatagram ? length : whole;
    if (plat::sendto(u.socket, bytes, static_cast<int>(piece), 0, to) == plat::SOCKET_ERROR) {
      return plat::WSAGetLastError() == plat::WSAEWOULDBLOCK;
    }
    bytes += piece;
    length -= piece;
  }
  return true;
}

void UdpAcceptPeersOnly(UdpEndpoint& u, bool on) { u.peersOnly = on; }
