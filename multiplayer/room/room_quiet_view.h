// A room view that shows nothing: the room of a join request, which lives
// for its one send before any window or answer; tests, fuzzers and
// benchmarks start their views from it and override what they look at. The
// map check may begin; there is no own screen-size box.
#pragma once

#include "multiplayer/room/room_model.h"

struct RoomQuietView : RoomView {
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
