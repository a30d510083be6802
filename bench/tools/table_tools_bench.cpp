// The table tools' cores at work, without their windows.
//
// BM_TableToolsRoundTrip loads a level table and an item slot file, shows
// every row and slot and stores it back as the dialogs do on each choice in
// their lists, and saves both files. The reference reads the same two files
// and writes the same bytes back by the same write-and-rename, the work a
// save cannot avoid; vs_ref = reference time / our time (target 0.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/common/bench_data.h"
#include "bench/common/best_times.h"
#include "bench/common/bench_folder.h"
#include "platform/fs/file_ops.h"
#include "tools/goodsmith/core/item_slot_editor.h"
#include "tools/tierwright/core/level_table_editor.h"

namespace {

void BM_TableToolsRoundTrip(benchmark::State& state) {
  bench::BenchFolder folder;
  const std::filesystem::path& base = folder.path();
  std::string slots = bench::GameLikeBytes(sizeof(ItemSlotTable), 2);
  for (int s = 0; s < ITEM_SLOT_COUNT; ++s) {
    ItemSlotRecord r;
    std::memcpy(&r, slots.data() + s * sizeof r, sizeof r);
    std::snprintf(r.name, sizeof r.name, "Slot %d", s);
    r.usableCount = s % 17;
    std::memcpy(slots.data() + s * sizeof r, &r, sizeof r);
  }
  if (!plat::fs::WriteWholeFile(base, "levels.kdr", bench::GameLikeBytes(sizeof(LevelTable), 1)) ||
      !plat::fs::WriteWholeFile(base, "items.itm", slots)) {
    state.SkipWithError("cannot write the files");
    return;
  }

  const auto ours = [&] {
    LevelTableEditor levels;
    if (!levels.LoadFrom(base, "levels.kdr").done) std::abort();
    for (int r = 1; r <= LEVEL_TABLE_ROWS; ++r) {
      if (levels.SelectRow(r % LEVEL_TABLE_ROWS, levels.FieldTexts())) std::abort();
    }
    if (!levels.SaveTo(base, "levels.kdr").done) std::abort();
    ItemSlotEditor items;
    if (!items.LoadFrom(base, "items.itm").done) std::abort();
    for (int s = 1; s <= ITEM_SLOT_COUNT; ++s) {
      if (items.SelectSlot(s % ITEM_SLOT_COUNT, items.Fields())) std::abort();
    }
    if (!items.SaveTo(base, "items.itm").done) std::abort();
  };
  const auto reference = [&] {
    for (const char* name : {"levels.kdr", "items.itm"}) {
      const std::optional<std::string> bytes = plat::fs::ReadWholeFile(base, name);
      if (!bytes || !plat::fs::ReplaceFile(base, name, *bytes)) std::abort();
    }
  };
  bench::ManualBestTimes(state, ours, reference, 40);
}
BENCHMARK(BM_TableToolsRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
