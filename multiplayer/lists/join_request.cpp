#include "multiplayer/lists/join_request.h"

#include "multiplayer/room/room_carrier.h"
#include "multiplayer/room/room_model.h"
#include "multiplayer/room/room_quiet_view.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/tcp_server.h"

namespace {

// A joiner's room for the one request: the carrier takes the mode from it.
struct JoinSender {
  JoinSender() : carrier(gTcpServer, &gNetPlayState, room), room(carrier, view) {}
  RoomQuietView view;
  RoomSessionCarrier carrier;
  RoomModel room;
};

}  // namespace

int32_t JoinRequestSend(uint32_t mode, uint32_t ownId, uint32_t hostId, std::string_view name,
                        std::string_view password) {
  JoinSender sender;
  sender.room.OpenAsJoiner(mode, ownId, hostId, gSessionHeader.version, gSessionHeader);
  return sender.room.SendJoinRequest(hostId, name, password);
}
