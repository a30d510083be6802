// Any bytes as datagrams and local-network messages from the players of a
// game, and as the session service's system messages: nothing is read past
// what arrived, the windows never hold more than their slots, the
// checksum histories stay within 64, and ticks still run afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/commands/transport/lan_carrier.h"
#include "game/commands/transport/net_transport.h"
#include "game/commands/transport/tests/test_seats.h"

namespace {

// Sends go nowhere.
class NullCarrier final : public NetCarrier {
 public:
  int32_t Send(uint32_t, const uint8_t*, uint32_t) override { return 0; }
};

std::shared_ptr<plat::DirectPlay> NoObject(void*) { return nullptr; }

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

// Input: pieces of [header byte][length byte][length bytes]; the header's
// low three bits name the sender (8-15: no player), bit 4 sends the piece as
// a message of the session service (from its system id when bit 5 is set).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::ManualClock clock(1000);
  transport_test::Seat seat(0, 4, clock);
  NullCarrier carrier;
  LanCarrier lan(NoObject, nullptr);
  const plat::DPID ids[8] = {100, 101, 102, 103};
  lan.SetPlayerIds(ids, 100);
  seat.transport.SetCarrier(&carrier);
  seat.StartNetwork();
  while (size >= 2) {
    const uint8_t header = data[0];
    size_t n = data[1];
    data += 2;
    size -= 2;
    if (n > size) n = size;
    // A copy of exactly the piece, so that a read past it is caught.
    uint8_t* piece = static_cast<uint8_t*>(std::malloc(n ? n : 1));
    std::memcpy(piece, data, n);
    const uint32_t from = header & 15;
    if (header & 0x10) {
      lan.Arrive(seat.transport, piece, static_cast<uint32_t>(n), (header & 0x20) ? 0 : 100 + from, nullptr);
    } else {
      seat.transport.Dispatch(piece, static_cast<uint32_t>(n), from);
    }
    std::free(piece);
    data += n;
    size -= n;
  }
  for (int frame = 0; frame < 8; ++frame) {
    seat.Frame();
    clock.Advance(400);
  }
  for (uint32_t p = 0; p < 8; ++p) {
    const NetCommandWindow& w = seat.transport.Window(p);
    Check(w.nextExpected - w.readIndex <= NET_WINDOW_SLOTS);
    Check(seat.transport.HistoryCount(p) <= NET_HISTORY_SIZE);
  }
  return 0;
}
