// The room's host taking what its joiners send.
//
// BM_RoomDispatch: 4,000 chat lines, tribe choices, download progress and
// avatar choices from three seated joiners, arriving as one TCP stream that
// the host cuts, checks and handles (relaying what it must to a carrier that
// drops it). vs_ref = cutting the same stream by its lengths and copying each
// piece once / ours; the target is 0.3.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/common/best_times.h"
#include "multiplayer/room/room_model.h"
#include "multiplayer/room/room_stream.h"
#include "multiplayer/room/room_quiet_view.h"

namespace {

// Reports every message as sent in full, so the room sees a carrier that never fails while no
// bytes leave the process.
struct DropCarrier : RoomCarrier {
  int32_t Send(uint32_t, uint32_t, const uint8_t*, uint32_t size) override { return static_cast<int32_t>(size); }
};

// The empty handlers keep drawing and storing out of the time, which leaves the cost of the room's
// own work.
struct QuietView : RoomQuietView {
  void RowRefresh(uint32_t) override {}
  void TribeSelect(uint32_t, uint32_t) override {}
  void ChatLine(std::span<const uint8_t>) override {}
  void AvatarStore(uint32_t, std::span<const uint8_t>) override {}
  void MapProgress(uint32_t, uint32_t) override {}
};

// Takes the message by value, so the header can be filled in on the copy. The size counts the
// header too, because the reader steps from piece to piece by it.
template <class T>
void Append(std::vector<uint8_t>& out, T m, uint32_t type) {
  m.header = {ROOM_KIND_MESSAGE, type, sizeof m};
  const auto* b = reinterpret_cast<const uint8_t*>(&m);
  out.insert(out.end(), b, b + sizeof m);
}

std::vector<uint8_t> Stream() {
  std::vector<uint8_t> out;
  const auto chat = *ChatLineBuild(0xC8C800, "Ann> ", 0xC8C8C8, "a line of chat of some ordinary length");
  // Slots run 1, 2, 3, 1 and so on, never the host's 0. An avatar joins every tenth round, so the
  // stream holds 3 x 1,000 + 100 = 3,100 pieces.
  for (uint32_t i = 0; i < 1000; ++i) {
    const uint32_t slot = 1 + i % 3;
    out.insert(out.end(), chat.begin(), chat.end());
    Append(out, RoomPairMessage{{}, slot, i % 4}, ROOM_MSG_TRIBE);
    Append(out, RoomPairMessage{{}, slot, i % 101}, ROOM_MSG_MAP_PROGRESS);
    if (i % 10 == 0) {
      RoomAvatarMessage avatar{};
      avatar.slot = slot;
      Append(out, avatar, ROOM_MSG_AVATAR);
    }
  }
  return out;
}

void BM_RoomDispatch(benchmark::State& state) {
  DropCarrier carrier;
  QuietView view;
  RoomModel room(carrier, view);
  RoomInfo info{};
  info.slotCount = 4;
  PlayerRecord self{};
  room.OpenAsHost(1, 100, 1, self, info, MapInfo{});
  // Seats the joiners directly, without a join exchange. Their ids 101 to 103 are the ones the
  // loop below passes to Dispatch.
  for (uint32_t s = 1; s < 4; ++s) {
    room.players[s].record.connectionId = 100 + s;
    room.info.slotState[s] = ROOM_SLOT_PLAYER;
  }
  const std::vector<uint8_t> stream = Stream();
  std::vector<uint8_t> copy(ROOM_STREAM_BUFFER);
  // Both counts add up over all runs, so comparing them at the end relies on the two sides being
  // run equally often.
  uint64_t handled = 0, copied = 0;

  const auto ours = [&] {
    std::span<const uint8_t> rest(stream);
    while (!rest.empty()) {
      const RoomStreamCut c = RoomStreamNext(rest.first(std::min<size_t>(rest.size(), ROOM_STREAM_BUFFER)));
      // Any other status ends the run early and leaves handled short, which the comparison at the
      // end reports.
      if (c.status != RoomStreamCut::kChat && c.status != RoomStreamCut::kMessage) break;
      // A chat line carries no slot and goes in as from 101; other messages have theirs right
      // after the 12-byte header.
      uint32_t slot = 1;
      if (c.status == RoomStreamCut::kMessage) std::memcpy(&slot, rest.data() + 12, 4);
      room.Dispatch(100 + (slot < 4 ? slot : 1), rest.first(c.size));
      rest = rest.subspan(c.size);
      ++handled;
    }
  };
  const auto reference = [&] {
    std::span<const uint8_t> rest(stream);
    while (rest.size() >= 12) {
      uint32_t kind, size;
      std::memcpy(&kind, rest.data(), 4);
      if (kind == 0) {
        // The first text's length is at byte 7 and the second's at 11 plus that length. With a
        // first length of 5, the second is read at byte 16 and the piece is 17 bytes plus the
        // second text.
        size = 12u + rest[7] + rest[rest[7] + 11];
      } else {
        std::memcpy(&size, rest.data() + 8, 4);
      }
      std::memcpy(copy.data(), rest.data(), size);
      benchmark::DoNotOptimize(copy.data());
      rest = rest.subspan(size);
      ++copied;
    }
  };
  bench::ManualBestTimes(state, ours, reference, 15);
  if (handled != copied) state.SkipWithError("the two cut different pieces");
}
BENCHMARK(BM_RoomDispatch)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

