// Any command records, as a peer or a replay could send them, executed on a
// small fixture world between its ticks: nothing reads or writes outside the
// pools and tables, the unit lists stay whole, no queue grows past ten, and
// the same input run twice from the same world ends in the same shared
// state and the same synchronisation sums.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/commands/command_record.h"
#include "game/commands/command_state.h"
#include "game/commands/execute_command.h"
#include "game/commands/sync_checksum.h"
#include "game/commands/transport_calls.h"
#include "game/commands/fuzz/command_fuzz_world.h"
#include "game/session/game_loop.h"
#include "game/session/game_state_flags.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/input/input_state.h"
#include "world/orders/order_slot.h"
#include "world/state/map_header_block.h"
#include "world/state/shared_checksum.h"
#include "world/units/unit_pool.h"

namespace {

constexpr size_t kMaxRecords = 64;
constexpr size_t kRecordsPerTick = 8;
constexpr int kTicksAfter = 4;

void Tick() {
  gMapHeaderBlock.tick += 1;
  for (const TickStep& s : gTickSteps) s.call();
}

struct Outcome {
  uint64_t shared;
  SyncSums sums;
};

Outcome Run(const uint8_t* data, size_t size) {
  // One byte past the last whole record plays a game with other machines.
  CommandFuzzWorld(size % COMMAND_RECORD_SIZE == 1);
  const size_t records = std::min(size / COMMAND_RECORD_SIZE, kMaxRecords);
  for (size_t i = 0; i < records; ++i) {
    CommandRecord r;
    std::memcpy(&r, data + i * COMMAND_RECORD_SIZE, sizeof r);
    CurrentCommand = &r;
    ExecuteCommand();
    CurrentCommand = nullptr;
    if ((i + 1) % kRecordsPerTick == 0) Tick();
  }
  for (int t = 0; t < kTicksAfter; ++t) Tick();
  testsupport::FuzzCheck(UnitPoolValidate());
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    testsupport::FuzzCheck(UnitAt(u).queueCount <= ORDER_QUEUE_SIZE);
  return {SharedStateChecksum(), SyncSumsCompute()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Outcome first = Run(data, size);
  const Outcome second = Run(data, size);
  testsupport::FuzzCheck(first.shared == second.shared);
  testsupport::FuzzCheck(std::memcmp(&first.sums, &second.sums, sizeof first.sums) == 0);
  return 0;
}
