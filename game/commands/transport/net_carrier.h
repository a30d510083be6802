// What carries the transport's bytes between the machines of a game: UDP
// datagrams to each peer, messages of the local-network session, or, in
// tests and benchmarks, a shim in one process. A carrier sends to a set of
// players; arrivals reach the transport's dispatch with the player they came
// from (the carrier knows its peers: an address, a session player id).
#pragma once

#include <cstdint>

class NetTransport;

class NetCarrier {
 public:
  virtual ~NetCarrier() = default;
  // Sends `size` bytes to the players of `mask` (bit p = player p). The
  // result is 0, -1 when a send failed, or a carrier's code (11-15) as the
  // local-network sends map them.
  virtual int32_t Send(uint32_t mask, const uint8_t* data, uint32_t size) = 0;
  // True when one send reaches every other player of the session at once
  // (the local-network carrier): the transport then sends once to all.
  virtual bool SendsToAll() const { return false; }
  // Reads what has arrived and hands it to the transport, on the calling
  // thread (the UDP carrier and the shim); carriers with a receive thread of
  // their own do nothing here.
  virtual void Poll(NetTransport& transport) { (void)transport; }
};
