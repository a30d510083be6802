// Units with arbitrary order fields, as a crafted map, saved game or peer
// command could leave them, run through adoption and the queue for a few
// ticks. Nothing may read outside the pool or the tables, a request that is
// not valid never starts, the state number stays one that has a handler, and
// the queue never grows past its ten entries.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/records/packed.h"
#include "testsupport/fuzz_folder.h"
#include "world/orders/order_adoption.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

// The fields the input sets, 4 bytes each, in this order.
constexpr size_t kFieldBytes = 4 * 16;

void Fill(UnitRecord& r, const uint8_t* at) {
  auto next = [&at] {
    const uint32_t v = plat::ReadLE<uint32_t>(at);
    at += 4;
    return v;
  };
  r.type = next() % 256;
  r.abilities = next();
  r.status = next();
  r.life = next();
  r.dormant = next() & 1;
  r.state = next() % STATE_COUNT;
  r.state |= next() & (STATE_KILL_REQUEST | STATE_HOLD_RUNS);
  r.holdTicks = next() % 4;
  r.stateTimer = next();
  r.pending.code = next();
  r.pending.target = next();
  r.pending.x = static_cast<int32_t>(next());
  r.pending.y = static_cast<int32_t>(next()) % 2 == 0 ? -1 : 5;
  r.queueCount = next() % 12;
  const uint32_t seed = next();
  for (uint32_t i = 0; i < ORDER_QUEUE_SIZE; ++i) r.queue[i] = OrderSlot{seed * (i + 3) >> (i % 8), seed ^ (i * 464), 1, -1};
  r.orderFlags = next();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapHeaderBlockReset();
  UnitPoolFresh();
  UnitTypesReset();
  gUnitTypes[REMOTE_WORKER_TYPE].disguiseUnit = 20;
  gAdoptionRules = size % 2 == 0 ? AdoptionRules::Game : AdoptionRules::Editor;

  // One unit per whole block of fields; each adopts for a few ticks, then
  // ends its order, as a state that is done would.
  for (size_t at = 0; at + kFieldBytes <= size; at += kFieldBytes) {
    const uint32_t unit = UnitAlloc();
    if (unit == 0) break;
    UnitRecord& r = UnitAt(unit);
    const uint32_t prev = r.prev, next = r.next;
    Fill(r, data + at);
    for (int tick = 0; tick < 3; ++tick) {
      const OrderSlot request = r.pending;
      const uint32_t orderBefore = r.orderCode;
      UnitAdoptRequest(unit);
      if (request.code != 0 && !OrderRequestValid(request)) {
        testsupport::FuzzCheck(r.pending.code == 0 && r.orderCode == orderBefore);
      }
      testsupport::FuzzCheck((r.state & STATE_CODE_MASK) < STATE_COUNT);
      testsupport::FuzzCheck((r.state & ~(STATE_CODE_MASK | STATE_KILL_REQUEST | STATE_HOLD_RUNS)) == 0);
      UnitNextQueuedOrder(unit);
      UnitQueueOrder(REQUEST_MOVE, unit, 0, 1, 1);
      testsupport::FuzzCheck(r.queueCount <= ORDER_QUEUE_SIZE);
      testsupport::FuzzCheck(r.prev == prev && r.next == next);
    }
  }
  gAdoptionRules = AdoptionRules::Game;
  return 0;
}
