// The room's carriers, chosen by the network mode: the TCP server's
// connections in the internet modes (0 to 2), the local-network session in
// modes 3 to 5, nothing at all in the local game (6). Every send holds the
// room lock, so that a send never overlaps the receive thread's handling.
#pragma once

#include <cstdint>

#include "multiplayer/room/room_model.h"
#include "platform/netplay/dp_results.h"

struct NetPlayState;
struct TcpServer;

// One send of the session service from the local player; the carrier asks
// again at once while the service is busy.
using RoomDirectPlaySend = plat::HRESULT (*)(NetPlayState* state, uint32_t to, uint32_t flags, const uint8_t* data,
                                             uint32_t size);
plat::HRESULT RoomDirectPlaySendOnce(NetPlayState* state, uint32_t to, uint32_t flags, const uint8_t* data,
                                     uint32_t size);

class RoomSessionCarrier final : public RoomCarrier {
 public:
  // `room` gives the mode; it may be bound before it is built.
  RoomSessionCarrier(TcpServer& tcp, NetPlayState* netPlay, const RoomState& room)
      : tcp_(tcp), netPlay_(netPlay), room_(room) {}

  // To connection 0: every connection of the room (on the internet modes a
  // joiner's only connection is the host's). 0 on success; a TCP failure is
  // DPERR_INVALIDPLAYER, a session failure the service's result.
  int32_t Send(uint32_t to, uint32_t flags, const uint8_t* data, uint32_t size) override;
  // The internet modes: every connection of the room closes.
  void CloseConnections() override;
  void CloseConnection(uint32_t id) override;
  // TCP: the number of the connection on that socket; the session's player
  // ids stand for themselves.
  uint64_t ConnectionNumber(uint32_t id) const override;

  RoomDirectPlaySend directPlaySend = RoomDirectPlaySendOnce;

 private:
  TcpServer& tcp_;
  NetPlayState* netPlay_;
  const RoomState& room_;
};
