// Archive reading as boot does it, against the plain file and zlib.
//
// BM_ArchiveLoadAllMembers loads every member of a 1,000-member archive one by
// one (open, check, read, close for each, as the loaders do); the reference is
// one read of the whole file. BM_ArchiveLoadZlibMember loads a 32 MiB zlib
// member (file read and inflate); the reference is zlib's own uncompress of
// the same stored bytes already in memory. Both references are timed in the
// same run, and vs_ref = reference time / our time.
#include "bench/common/bench_data.h"
#include "bench/common/bench_folder.h"
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/file_ops.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ArchiveLoadAllMembers(benchmark::State& state) {
  bench::BenchFolder folder;
  constexpr uint32_t kMembers = 1000;
  // Members of 200 bytes to 16 KiB, every fourth compressed, in one archive
  // grown 50 slots at a time as the game's writers grow theirs.
  ArchiveWriter writer;
  for (uint32_t i = 0; i < kMembers; ++i) {
    const std::string bytes = bench::GameLikeBytes(200 + (i * 7919) % 16384, i + 1);
    const uint8_t method = i % 4 == 0 ? ARCHIVE_ZLIB : ARCHIVE_STORED;
    if (!writer.BeginEntry("VK7_09.QVC", "M", 50, method) ||
        !writer.WriteEntryData(bytes.data(), static_cast<uint32_t>(bytes.size())) || !writer.EndEntry()) {
      state.SkipWithError("cannot write the archive");
      return;
    }
  }
  writer.Close();
  const long long fileSize = plat::fs::FileSize(GameFolder(), "VK7_09.QVC");

  Clock::duration ours{};
  for (auto _ : state) {
    const auto start = Clock::now();
    for (uint32_t i = 0; i < kMembers; ++i) {
      std::unique_ptr<uint8_t[]> member = ArchiveLoadEntryAlloc("VK7_09.QVC", i, 0);
      if (!member) std::abort();
      benchmark::DoNotOptimize(member.get());
    }
    ours += Clock::now() - start;
  }

  Clock::duration reference{};
  for (int64_t n = 0; n < state.iterations(); ++n) {
    const auto start = Clock::now();
    std::optional<std::string> whole = plat::fs::ReadWholeFile(GameFolder(), "VK7_09.QVC");
    if (!whole) std::abort();
    benchmark::DoNotOptimize(whole->data());
    reference += Clock::now() - start;
  }
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  state.counters["members_per_s"] =
      benchmark::Counter(static_cast<double>(kMembers) * state.iterations() / Seconds(ours));
  state.counters["archive_MiB"] = static_cast<double>(fileSize) / (1 << 20);
}
BENCHMARK(BM_ArchiveLoadAllMembers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArchiveLoadZlibMember(benchmark::State& state) {
  bench::BenchFolder folder;
  constexpr uint32_t kSize = 32u << 20;
  const std::string bytes = bench::GameLikeBytes(kSize, 77);
  if (!ArchiveAddEntry("VK7_15.QVC", "BIG", bytes.data(), kSize, 20, ARCHIVE_ZLIB)) {
    state.SkipWithError("cannot write the archive");
    return;
  }
  // The same stored bytes in memory, for zlib's own uncompress.
  const std::string file = *plat::fs::ReadWholeFile(GameFolder(), "VK7_15.QVC");
  ArchiveEntry slot;
  std::memcpy(&slot, file.data() + 32, sizeof slot);
  const std::string stored = file.substr(32 + 20 * 32 + slot.offset, slot.storedSize);

  Clock::duration ours{};
  for (auto _ : state) {
    const auto start = Clock::now();
    std::unique_ptr<uint8_t[]> member = ArchiveLoadEntryAlloc("VK7_15.QVC", 0, 0);
    if (!member) std::abort();
    benchmark::DoNotOptimize(member.get());
    ours += Clock::now() - start;
  }

  Clock::duration reference{};
  std::unique_ptr<uint8_t[]> out(new uint8_t[kSize]);
  for (int64_t n = 0; n < state.iterations(); ++n) {
    const auto start = Clock::now();
    uLongf produced = kSize;
    if (uncompress(out.get(), &produced, reinterpret_cast<const Bytef*>(stored.data()), stored.size()) != Z_OK)
      std::abort();
    benchmark::DoNotOptimize(out.get());
    reference += Clock::now() - start;
  }
  const double mb = static_cast<double>(kSize) * state.iterations() / 1e6;
  state.counters["MB_per_s"] = mb / Seconds(ours);
  state.counters["zlib_MB_per_s"] = mb / Seconds(reference);
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  state.counters["ratio"] = static_cast<double>(kSize) / stored.size();
}
BENCHMARK(BM_ArchiveLoadZlibMember)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
