/*
 * Routes a room's sends, closes and connection numbers by the mode the room state holds at each
 * call, so a mode set after construction takes effect.
 */
#include "multiplayer/room/room_carrier.h"

#include <mutex>

#include "multiplayer/room/room_receive.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/tcp_server.h"

plat::HRESULT RoomDirectPlaySendOnce(NetPlayState* state, uint32_t to, uint32_t flags, const uint8_t* data,
                                     uint32_t size) {
  if (state == nullptr) return plat::DPERR_INVALIDOBJECT;
  // This shared pointer keeps the session object alive until Send returns, even if the state lets
  // go of it meanwhile.
  const std::shared_ptr<plat::DirectPlay> dp = NetPlayObject(state);
  if (!dp) return plat::DPERR_INVALIDOBJECT;
  return dp->Send(state->localPlayer.load(), to, flags, data, size);
}

int32_t RoomSessionCarrier::Send(uint32_t to, uint32_t flags, const uint8_t* data, uint32_t size) {
  // Held through the busy loop too, so other threads wanting the room lock wait until the service
  // gives another answer.
  std::lock_guard guard(gRoomLock.mutex);
  const uint32_t mode = room_.mode;
  if (RoomModeTcp(mode)) {
    const bool sent = to == 0 ? TcpServerBroadcast(tcp_, size, data) : TcpServerSend(tcp_, size, data, to);
    return sent ? 0 : plat::DPERR_INVALIDPLAYER;
  }
  if (RoomModeDirectPlay(mode)) {
    plat::HRESULT r;
    // Only DPERR_BUSY repeats; a null state gives DPERR_INVALIDOBJECT and ends the loop at once.
    do {
      r = directPlaySend(netPlay_, to, flags, data, size);
    } while (r == plat::DPERR_BUSY);
    return r;
  }
  // Mode 6 has no carrier, so sending nothing counts as success.
  return 0;
}

void RoomSessionCarrier::CloseConnections() {
  if (RoomModeTcp(room_.mode)) TcpServerShutdown(tcp_);
}

void RoomSessionCarrier::CloseConnection(uint32_t id) {
  std::lock_guard guard(gRoomLock.mutex);
  if (RoomModeTcp(room_.mode)) TcpServerCloseClient(tcp_, id);
}

// Outside the TCP modes, id 7 gives 7.
uint64_t RoomSessionCarrier::ConnectionNumber(uint32_t id) const {
  return RoomModeTcp(room_.mode) ? TcpServerConnectionNumber(tcp_, id) : id;
}
