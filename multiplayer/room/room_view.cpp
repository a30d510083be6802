/*
 * Holds plain bodies for the RoomView calls: they raise one shared counter, ignore their arguments
 * and touch no room state. The two that return something answer with a fixed value, so a caller's
 * path does not depend on the counter.
 */
#include "multiplayer/room/room_model.h"

// The entries the room window has not taken over yet: each call is counted
// and changes nothing.
uint32_t gRoomViewNotBuilt = 0;

void RoomView::RowRefresh(uint32_t) { ++gRoomViewNotBuilt; }
void RoomView::SlotLostExpected(uint32_t) { ++gRoomViewNotBuilt; }
void RoomView::TribeSelect(uint32_t, uint32_t) { ++gRoomViewNotBuilt; }
void RoomView::BoxValue(uint32_t, uint32_t) { ++gRoomViewNotBuilt; }
void RoomView::Box(uint32_t, const std::string&) { ++gRoomViewNotBuilt; }
void RoomView::ChatLine(std::span<const uint8_t>) { ++gRoomViewNotBuilt; }
void RoomView::CountdownStart() { ++gRoomViewNotBuilt; }
void RoomView::CountdownCancel(uint32_t) { ++gRoomViewNotBuilt; }
bool RoomView::MapCheckBegin() {
  ++gRoomViewNotBuilt;
  // True lets a caller carry on: RoomWindow::Open treats a false from its own check as a reason to
  // leave.
  return true;
}
void RoomView::SessionClose() { ++gRoomViewNotBuilt; }
void RoomView::Leave() { ++gRoomViewNotBuilt; }
int32_t RoomView::OwnScreenSize() {
  ++gRoomViewNotBuilt;
  // A fixed -1, no size a screen can have; nothing is measured.
  return -1;
}
void RoomView::AvatarStore(uint32_t, std::span<const uint8_t>) { ++gRoomViewNotBuilt; }
void RoomView::AvatarSwap(uint32_t, uint32_t) { ++gRoomViewNotBuilt; }
void RoomView::HandshakeStart() { ++gRoomViewNotBuilt; }
void RoomView::HandshakeStop() { ++gRoomViewNotBuilt; }
void RoomView::HandshakeAsk(uint32_t, uint32_t) { ++gRoomViewNotBuilt; }
void RoomView::HandshakeDone(uint32_t) { ++gRoomViewNotBuilt; }
void RoomView::MapChunk(uint32_t, std::span<const uint8_t>) { ++gRoomViewNotBuilt; }
void RoomView::MapProgress(uint32_t, uint32_t) { ++gRoomViewNotBuilt; }
void RoomView::MapNext(uint32_t, uint32_t) { ++gRoomViewNotBuilt; }
