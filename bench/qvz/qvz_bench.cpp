// The packer's two coders at work.
//
// BM_QvzZipPack64MiB packs a 64 MiB set of mixed files (text, pictures-like
// runs, incompressible noise, zeros) into a new archive with method 2, one
// member per file, as a pack list does; the reference reads each file and
// compresses it with zlib's compress2 at the default level, the work the
// packer cannot avoid. BM_QvzDbc* code 1 MiB of random bytes and of text
// with method 1; their reference is compress2 at the default level on the
// same bytes in memory. Both sides are timed in the same run, and vs_ref =
// reference time / our time.
#include "bench/common/bench_data.h"
#include "bench/common/bench_folder.h"
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/file_ops.h"
#include "tools/qvz/core/archive_pack.h"
#include "tools/qvz/core/dbc_coder.h"
#include "w95_lib/services/game_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string Text(size_t count) {
  static const char* const kWords[] = {"archive ", "member ",  "packer ", "window ",  "sprite ", "bundle ",
                                       "the ",     "of ",      "row ",    "status ",  "list ",   "zlib\r\n"};
  std::string out;
  uint32_t seed = 1;
  while (out.size() < count) {
    seed = seed * 1103515245u + 12345u;
    out += kWords[(seed >> 16) % 12];
  }
  out.resize(count);
  return out;
}

std::string Noise(size_t count, uint32_t seed) {
  std::string out(count, '\0');
  for (char& c : out) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return out;
}

void BM_QvzZipPack64MiB(benchmark::State& state) {
  bench::BenchFolder folder;
  // 32 files of 2 MiB: 12 of text, 12 of runs, 6 of noise, 2 of zeros.
  constexpr size_t kFileSize = 2u << 20;
  std::vector<std::string> names;
  for (int i = 0; i < 32; ++i) {
    const std::string bytes = i < 12   ? Text(kFileSize)
                              : i < 24 ? bench::GameLikeBytes(kFileSize, static_cast<uint32_t>(i))
                              : i < 30 ? Noise(kFileSize, static_cast<uint32_t>(i))
                                       : std::string(kFileSize, '\0');
    names.push_back("f" + std::to_string(i) + ".dat");
    if (!plat::fs::WriteWholeFile(GameFolder(), names.back(), bytes)) {
      state.SkipWithError("cannot write the files");
      return;
    }
  }
  const uint32_t capacity = static_cast<uint32_t>(names.size());

  Clock::duration ours{};
  for (auto _ : state) {
    plat::fs::Remove(GameFolder(), "PACK.QVC");
    const auto start = Clock::now();
    for (const std::string& name : names) {
      if (!ArchiveAddZip("PACK.QVC", name, capacity)) std::abort();
    }
    ours += Clock::now() - start;
  }

  Clock::duration reference{};
  std::vector<uint8_t> out(compressBound(kFileSize));
  for (int64_t n = 0; n < state.iterations(); ++n) {
    const auto start = Clock::now();
    for (const std::string& name : names) {
      std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), name);
      if (!bytes) std::abort();
      uLongf length = out.size();
      if (compress2(out.data(), &length, reinterpret_cast<const Bytef*>(bytes->data()), bytes->size(),
                    Z_DEFAULT_COMPRESSION) != Z_OK) {
        std::abort();
      }
      benchmark::DoNotOptimize(out.data());
    }
    reference += Clock::now() - start;
  }
  const double bytes = static_cast<double>(kFileSize) * names.size();
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  state.counters["MiB_per_s"] = bytes * state.iterations() / Seconds(ours) / (1 << 20);
  state.counters["archive_MiB"] = static_cast<double>(plat::fs::FileSize(GameFolder(), "PACK.QVC")) / (1 << 20);
}
BENCHMARK(BM_QvzZipPack64MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void DbcBench(benchmark::State& state, const std::string& member) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(member.data()), member.size());
  size_t coded = 0;
  Clock::duration ours{};
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::string out = DbcEncode(bytes);
    ours += Clock::now() - start;
    coded = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Clock::duration reference{};
  std::vector<uint8_t> out(compressBound(member.size()));
  for (int64_t n = 0; n < state.iterations(); ++n) {
    const auto start = Clock::now();
    uLongf length = out.size();
    if (compress2(out.data(), &length, bytes.data(), bytes.size(), Z_DEFAULT_COMPRESSION) != Z_OK) std::abort();
    benchmark::DoNotOptimize(out.data());
    reference += Clock::now() - start;
  }
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  state.counters["MiB_per_s"] = static_cast<double>(member.size()) * state.iterations() / Seconds(ours) / (1 << 20);
  state.counters["coded_ratio"] = static_cast<double>(coded) / static_cast<double>(member.size());
}

void BM_QvzDbcRandom1MiB(benchmark::State& state) { DbcBench(state, Noise(1u << 20, 99)); }
BENCHMARK(BM_QvzDbcRandom1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QvzDbcText1MiB(benchmark::State& state) { DbcBench(state, Text(1u << 20)); }
BENCHMARK(BM_QvzDbcText1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
