#include "multiplayer/lists/join_request.h"

#include "multiplayer/room/room_carrier.h"
#include "multiplayer/room/room_model.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/tcp_server.h"

namespace {

// The room of one join request shows nothing: it lives for the send alone,
// before any window or answer.
class JoinRequestView final : public RoomView {
 public:
  void RowRefresh(uint32_t) override {}
  void SlotLostExpected(uint32_t) override {}
  void TribeSelect(uint32_t, uint32_t) override {}
  void BoxValue(uint32_t, uint32_t) override {}
  void Box(uint32_t, const std::string&) override {}
  void ChatLine(std::span<const uint8_t>) override {}
  void CountdownStart() override {}
  void CountdownCancel(uint32_t) override {}
  bool MapCheckBegin() override { return true; }
  void SessionClose() override {}
  void Leave() override {}
  int32_t OwnScreenSize() override { return -1; }
  void AvatarStore(uint32_t, std::span<const uint8_t>) override {}
  void AvatarSwap(uint32_t, uint32_t) override {}
  void HandshakeStart() override {}
  void HandshakeStop() override {}
  void HandshakeAsk(uint32_t, uint32_t) override {}
  void HandshakeDone(uint32_t) override {}
  void MapChunk(uint32_t, std::span<const uint8_t>) override {}
  void MapProgress(uint32_t, uint32_t) override {}
  void MapNext(uint32_t, uint32_t) override {}
};

// A joiner's room for the one request: the carrier takes the mode from it.
struct JoinSender {
  JoinSender() : carrier(gTcpServer, &gNetPlayState, room), room(carrier, view) {}
  JoinRequestView view;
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
