// Boot loading on the null display with the sample content set.
//
// BM_BootLoad runs the whole boot (the setup file present, so no opening
// movies; sound started without a device, so the effects and the bundles'
// sounds load) into fresh stores. The reference reads every member boot reads
// with ArchiveLoadEntryAlloc and does nothing with it, timed in the same run;
// vs_ref = reference time / our time, and the target is 0.25 (boot may take
// four times as long as reading its bytes). The set is the one FEN_CONTENT_DIR
// names (`make bench` builds it into build/content).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/bench_folder.h"
#include "w95_lib/members/content_members.h"
#include "game/shell/boot_load.h"
#include "game/shell/boot_progress.h"
#include "game/shell/library_hooks.h"
#include "game/shell/setup/setup_data.h"
#include "platform/sound/direct_sound.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/text/text_tables.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::filesystem::path ContentDir() {
  const char* dir = std::getenv("FEN_CONTENT_DIR");
  return dir && *dir ? dir : "build/content";
}

// Every member boot reads: archive, first member, count.
struct Members {
  const char* archive;
  uint32_t first;
  uint32_t count;
};
constexpr Members kBootMembers[] = {
    {content::kSystemArchive, 0, 6},    {content::kSystemArchive, 7, 2},  {content::kSystemArchive, 11, 3},
    {content::kSoundArchive, 0, 33},    {content::kDirectionArchive, 0, 925},
    {content::kUnitArchive, 0, 170},    {content::kWeaponArchive, 0, 61}, {content::kMagicArchive, 0, 46},
    {content::kTableArchive, 0, 1},     {content::kTableArchive, 2, 1},   {content::kInterfaceArchive, 142, 165},
    {content::kInterfaceArchive, 339, 2},
};

void BM_BootLoad(benchmark::State& state) {
  if (!std::filesystem::is_regular_file(ContentDir() / content::kSystemArchive)) {
    state.SkipWithError("no content set: run make content, or set FEN_CONTENT_DIR");
    return;
  }
  bench::BenchFolder folder;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir())) {
    if (entry.path().extension() == ".QVC") {
      std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), folder.path() / entry.path().filename());
    }
  }
  SetupDataReset();
  gSetupData.runCount = 1;
  if (!SetupDataWrite()) {
    state.SkipWithError("cannot write the setup file");
    return;
  }
  InstallLibraryHooks();
  LoadTextTables(content::kTextArchive, content::kMessageLinesMember);
  plat::SoundOptions sound;
  sound.output = plat::SoundOutput::kManual;
  SoundInit(sound);
  constexpr plat::HWND kWindow = 1;
  DisplayInit(kWindow);

  Clock::duration ours{};
  for (auto _ : state) {
    state.PauseTiming();
    CursorReleaseSurfaces();
    PaletteStoreReset();
    BootProgressReset();
    state.ResumeTiming();
    const auto start = Clock::now();
    if (!BootLoad()) {
      state.SkipWithError("boot failed");
      break;
    }
    ours += Clock::now() - start;
  }

  Clock::duration reference{};
  for (int64_t n = 0; n < state.iterations(); ++n) {
    const auto start = Clock::now();
    for (const Members& m : kBootMembers) {
      for (uint32_t i = m.first; i < m.first + m.count; ++i) {
        std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(m.archive, i, 0);
        if (!bytes) std::abort();
        benchmark::DoNotOptimize(bytes.get());
      }
    }
    reference += Clock::now() - start;
  }
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);

  CursorReleaseSurfaces();
  DisplayShutdown(kWindow);
  SoundShutdown();
}
BENCHMARK(BM_BootLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
