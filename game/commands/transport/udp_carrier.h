// The internet modes' carrier: UDP datagrams to each peer's address. Every
// datagram is read and handed on by itself with the player whose address
// sent it; datagrams from any other address are thrown away.
#pragma once

#include <cstdint>

#include "game/commands/transport/net_carrier.h"
#include "w95_lib/net/udp_endpoint.h"

class UdpCarrier final : public NetCarrier {
 public:
  // `peers`: 8 addresses by player (a zero port: no peer).
  UdpCarrier(UdpEndpoint& endpoint, const plat::sockaddr_in* peers) : endpoint_(endpoint), peers_(peers) {}
  int32_t Send(uint32_t mask, const uint8_t* data, uint32_t size) override;
  void Poll(NetTransport& transport) override;
  // The player whose peer address is `from`, or 8.
  uint32_t PlayerOf(const plat::sockaddr_in& from) const;

 private:
  UdpEndpoint& endpoint_;
  const plat::sockaddr_in* peers_;
};
