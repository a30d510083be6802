// The battle's unit pool with arbitrary field values, as a crafted saved game
// could hold them: the battle fought for a while, edits of single fields of
// live and dying units, the load check of the pool, then more world steps of
// fighting, dying and coming back. Nothing may read or write outside its
// tables, whatever the fields say. Steps and edits are bounded so that the
// fuzzer tries a few hundred inputs a second.
#include <cstddef>
#include <cstdint>

#include "platform/records/packed.h"
#include "world/runner/fuzz/fixture_world.h"
#include "world/runner/fuzz/unit_field_edit.h"
#include "world/runner/scenario_kinds.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kTicks = 12;  // steps after the edits
constexpr size_t kEditSize = 7;
constexpr size_t kMaxInput = 2 + 64 * kEditSize;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  ScenarioRun run;
  run.options.units = 60;
  run.options.size = 24;
  ScenarioChoose(run.options, "battle");
  FuzzWorldStart(run, data, size, 4);
  for (size_t i = 2; i + kEditSize <= size; i += kEditSize) {
    const uint32_t unit = NthUnit(data[i] & 1, data[i + 1]);
    if (unit == 0) continue;
    EditUnitField(UnitAt(unit), data[i + 2], plat::ReadLE<uint32_t>(data + i + 3));
  }
  if (!UnitPoolValidate()) return 0;  // what a load refuses never runs
  for (int t = 0; t < kTicks; ++t) FuzzWorldStep(run);
  return 0;
}
