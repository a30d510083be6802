// The game's one UDP endpoint: non-blocking, polled each frame for in-game
// datagrams, written in datagrams of whole 36-byte records.
//
// The receive buffer holds one datagram at a time, with its sender: a receive
// takes the next datagram only once the buffer has been consumed, so every
// byte in the buffer comes from `sender`. A consumer that cannot use what is
// left of a datagram consumes it all. While only peers are accepted,
// datagrams whose sender (address and port) is not an entry of
// UdpPeerAddresses are dropped before anyone sees them.
#pragma once

#include <cstdint>

#include "platform/net/winsock.h"

constexpr uint32_t kUdpBufferSize = 65536;
constexpr uint32_t kUdpSocketBufferSize = 32768;
constexpr uint32_t kCommandRecordSize = 36;
// Datagrams the close throws away before it closes regardless, and datagrams
// from others than the peers one receive passes over before it reports none:
// a flood can delay neither for long.
constexpr uint32_t kUdpDrainLimit = 1024;
constexpr uint32_t kUdpSkipLimit = 64;

struct UdpEndpoint {
  plat::SOCKET socket = plat::INVALID_SOCKET;
  plat::sockaddr_in address;    // the bound address
  uint32_t maxDatagram = 0;     // the largest datagram sent
  uint8_t buffer[kUdpBufferSize] = {};
  uint32_t fill = 0;
  plat::sockaddr_in sender;     // of the datagram in the buffer
  bool opened = false;
  bool peersOnly = false;
  // The peers accepted while only peers are (the game's: UdpPeerAddresses).
  const plat::sockaddr_in* peers = nullptr;
};

extern UdpEndpoint gUdpEndpoint;
// The in-game transport's peers, one per player slot.
extern plat::sockaddr_in UdpPeerAddresses[8];

// Opens the endpoint on a local address and port (0: any free port); the
// socket, or INVALID_SOCKET (-1).
plat::SOCKET UdpOpen(const char* addressText, uint16_t port);
// Drains and closes the endpoint when it was opened.
void UdpShutdown();
// Takes the next datagram into the empty buffer; the number of bytes
// buffered (0 when none, or when only strangers' datagrams came), or -1 on a
// receive error (the buffer unchanged).
int32_t UdpReceive();
// Removes n bytes from the front of the buffer (nothing when n exceeds the fill).
void UdpConsume(uint32_t n);
// Sends in datagrams of the largest size rounded down to whole records; true
// when every piece went out, and also when the socket would block (the
// transport asks again for what is lost).
bool UdpSendTo(uint32_t length, const void* data, const plat::sockaddr_in* to);
// Accept only datagrams from UdpPeerAddresses (during play), or from anyone.
void UdpAcceptPeersOnly(bool on);

// The same calls on an endpoint of the caller's (several in one process:
// tests, benchmarks); its `peers` (8 entries, null: UdpPeerAddresses) are
// the ones accepted while only peers are.
plat::SOCKET UdpOpen(UdpEndpoint& endpoint, const char* addressText, uint16_t port);
void UdpShutdown(UdpEndpoint& endpoint);
int32_t UdpReceive(UdpEndpoint& endpoint);
void UdpConsume(UdpEndpoint& endpoint, uint32_t n);
bool UdpSendTo(const UdpEndpoint& endpoint, uint32_t length, const void* data, const plat::sockaddr_in* to);
void UdpAcceptPeersOnly(UdpEndpoint& endpoint, bool on);
