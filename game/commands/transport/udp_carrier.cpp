/*
 * Sends to the peers named in a player mask and matches incoming datagrams to players by address
 * and port.
 */
#include "game/commands/transport/udp_carrier.h"

#include "game/commands/transport/net_transport.h"

int32_t UdpCarrier::Send(uint32_t mask, const uint8_t* data, uint32_t size) {
  int32_t result = 0;
  for (uint32_t p = 0; p < 8; ++p) {
    if ((mask >> p & 1) == 0) continue;
    // One failure makes the result -1 but the remaining peers are still tried.
    if (!UdpSendTo(endpoint_, size, data, &peers_[p])) result = -1;
  }
  return result;
}

uint32_t UdpCarrier::PlayerOf(const plat::sockaddr_in& from) const {
  for (uint32_t p = 0; p < 8; ++p) {
    const plat::sockaddr_in& peer = peers_[p];
    if (peer.sin_port != 0 && peer.sin_port == from.sin_port && peer.sin_addr == from.sin_addr) return p;
  }
  return 8;
}

void UdpCarrier::Poll(NetTransport& transport) {
  for (;;) {
    const int32_t n = UdpReceive(endpoint_);
    if (n <= 0) return;
    // Saved before Dispatch, so exactly the bytes handed over are consumed.
    const uint32_t fill = endpoint_.fill;
    transport.Dispatch(endpoint_.buffer, fill, PlayerOf(endpoint_.sender));
    UdpConsume(endpoint_, fill);
  }
}
