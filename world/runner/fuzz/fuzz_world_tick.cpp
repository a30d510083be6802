// A running world whose units carry arbitrary field values, as a crafted saved
// game could hold them: a small scenario, edits of single fields of live
// units, the load check of the pool, then forty world steps. Nothing may read
// or write outside its tables, whatever the fields say.
#include <cstddef>
#include <cstdint>

#include "platform/records/packed.h"
#include "world/runner/fuzz/unit_field_edit.h"
#include "world/runner/scenario.h"
#include "world/runner/world_step.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kTicks = 40;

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
    EditUnitField(UnitAt(unit), data[i + 1], plat::ReadLE<uint32_t>(data + i + 2));
  }
  if (!UnitPoolValidate()) return 0;  // what a load refuses never runs
  for (int t = 0; t < kTicks; ++t) {
    ScenarioScriptTick(run);
    WorldStep();
  }
  return 0;
}
