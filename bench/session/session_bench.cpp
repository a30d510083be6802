// Loading and saving a whole game: a 256 x 256 map with a full unit pool,
// the steps after a load faked (they belong to the interface and are timed
// by their own benchmarks).
//
// BM_LoadSavedGame against the least any load must do: read the file and
// inflate each packed member with zlib's uncompress. BM_SaveGame against
// zlib's compress of the same blocks written to a temporary file beside the
// target, flushed and renamed over it, as the save does. Both references
// run in turns with ours in the same run; vs_ref = reference time / our time.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/bench_folder.h"
#include "bench/common/best_times.h"
#include "game/session/tests/map_fixture.h"
#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"

namespace {

void FullWorld() {
  maptest::MapTestWorld(256, 256, UNIT_POOL_SLOTS - 1);
  maptest::FakeTileset();
}

void BM_LoadSavedGame(benchmark::State& state) {
  bench::BenchFolder folder;
  FullWorld();
  if (!SaveGame("Save\\_Vk7_00.sav", "Bench")) {
    state.SkipWithError(MapContainerError().c_str());
    return;
  }
  const auto ours = [] {
    if (!LoadSavedGame("Save\\_Vk7_00.sav", 0)) std::abort();
  };
  const auto reference = [] {
    const std::optional<std::string> file = plat::fs::ReadWholeFile(GameFolder(), "Save\\_Vk7_00.sav");
    if (!file) std::abort();
    const ArchiveHeader header = archive_test::HeaderOf(*file);
    for (uint32_t i = 0; i < header.usedCount; ++i) {
      const ArchiveEntry e = archive_test::SlotOf(*file, i);
      std::unique_ptr<uint8_t[]> out(new uint8_t[e.unpackedSize + 1]);
      if (e.method == ARCHIVE_ZLIB) {
        uLongf length = e.unpackedSize;
        const auto* in = reinterpret_cast<const Bytef*>(file->data() + header.dataStart + e.offset);
        if (uncompress(out.get(), &length, in, e.storedSize) != Z_OK) std::abort();
      }
      benchmark::DoNotOptimize(out.get());
    }
  };
  state.counters["load_ms"] = bench::ManualBestTimes(state, ours, reference, 5) * 1000;
}
BENCHMARK(BM_LoadSavedGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_SaveGame(benchmark::State& state) {
  bench::BenchFolder folder;
  FullWorld();
  if (!SaveGame("Save\\_Vk7_00.sav", "Bench")) {
    state.SkipWithError(MapContainerError().c_str());
    return;
  }
  // The reference compresses the same 30 members the save writes.
  const std::vector<archive_test::Member> members = maptest::ReadMembers("Save\\_Vk7_00.sav");
  const auto ours = [] {
    if (!SaveGame("Save\\_Vk7_00.sav", "Bench")) std::abort();
  };
  const auto reference = [&members] {
    std::optional<plat::fs::TempFile> temp = plat::fs::CreateTempBeside(GameFolder(), "Save\\_Vk7_01.sav");
    if (!temp) std::abort();
    std::vector<uint8_t> packed;
    for (const archive_test::Member& m : members) {
      uLongf length = compressBound(m.bytes.size());
      packed.resize(length);
      if (m.method == ARCHIVE_ZLIB) {
        if (compress(packed.data(), &length, reinterpret_cast<const Bytef*>(m.bytes.data()), m.bytes.size()) != Z_OK)
          std::abort();
        if (!temp->file.WriteAll(packed.data(), length)) std::abort();
      } else if (!temp->file.WriteAll(m.bytes)) {
        std::abort();
      }
    }
    if (!temp->file.Sync() || !temp->file.Close()) std::abort();
    if (!plat::fs::Rename(GameFolder(), temp->name, "Save\\_Vk7_01.sav")) std::abort();
  };
  state.counters["save_ms"] = bench::ManualBestTimes(state, ours, reference, 5) * 1000;
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
