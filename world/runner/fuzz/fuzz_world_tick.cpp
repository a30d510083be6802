// A running world whose units carry arbitrary field values, as a crafted saved
// game could hold them: a small scenario, edits of single fields of live
// units, the load check of the pool, then forty world steps. Nothing may read
// or write outside its tables, whatever the fields say.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/records/packed.h"
#include "world/runner/scenario.h"
#include "world/runner/world_step.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kTicks = 40;

void Edit(UnitRecord& r, uint8_t field, uint32_t v) {
  const int32_t s = static_cast<int32_t>(v);
  switch (field % 32) {
    case 0: r.type = v; break;
    case 1: r.owner = v; break;
    case 2: r.state = v; break;
    case 3: r.stateTimer = v; break;
    case 4: r.target = v; break;
    case 5: r.targetX = s; break;
    case 6: r.targetY = s; break;
    case 7: r.x = s; break;
    case 8: r.y = s; break;
    case 9: r.direction = v; break;
    case 10: r.hp = s; break;
    case 11: r.mp = s; break;
    case 12: r.life = v; break;
    case 13: r.status = v; break;
    case 14: r.carry = s; break;
    case 15: r.bag[v & 3] = s >> 2; break;
    case 16: r.wayX = s; break;
    case 17: r.moveFlags = v; break;
    case 18: r.airSpeed = v; break;
    case 19: r.airSubX = s; break;
    case 20: std::memcpy(&r.flightX, &v, 4); break;
    case 21: std::memcpy(&r.flightY, &v, 4); break;
    case 22: r.pending.code = v; break;
    case 23: r.pending.target = v; break;
    case 24: r.queueCount = v; break;
    case 25: r.holdTicks = v; break;
    case 26: r.busyTicks = v; break;
    case 27: r.abilities = v; break;
    case 28: r.toggles = v; break;
    case 29: r.orderFlags = v; break;
    case 30: r.progress = s; break;
    default: r.airTurns = v; break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScenarioRun run;
  run.options.seed = size > 0 ? data[0] : 1;
  run.options.units = 48;
  run.options.size = 24;
  ScenarioBuild(run);
  for (size_t i = 1; i + 6 <= size; i += 6) {
    // Walk to the chosen live unit.
    uint32_t unit = gMapHeaderBlock.unitLive;
    for (uint8_t k = data[i]; k != 0 && unit != 0; --k) unit = UnitAt(unit).next;
    if (unit == 0) continue;
    Edit(UnitAt(unit), data[i + 1], plat::ReadLE<uint32_t>(data + i + 2));
  }
  if (!UnitPoolValidate()) return 0;  // what a load refuses never runs
  for (int t = 0; t < kTicks; ++t) {
    ScenarioScriptTick(run);
    WorldStep();
  }
  return 0;
}
