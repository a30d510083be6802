// Opening a front-end page on the null display with the sample content set.
//
// BM_PageOpen loads each page the front end shows, centres and draws it into
// the back surface, then frees it. The reference reads the same member with
// ArchiveLoadEntryAlloc and copies one 800 x 600 frame, timed in turns in the
// same run; vs_ref = reference time / our time, and the target is 0.3 (a
// page may take about three times as long as reading its bytes and moving a
// frame). The set is the one FEN_CONTENT_DIR names (`make bench` builds it
// into build/content).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/common/bench_folder.h"
#include "bench/common/best_times.h"
#include "game/frontend/menu/front_end_page.h"
#include "game/shell/boot_load.h"
#include "game/shell/library_hooks.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/text/text_tables.h"

namespace {

std::filesystem::path ContentDir() {
  const char* dir = std::getenv("FEN_CONTENT_DIR");
  return dir && *dir ? dir : "build/content";
}

struct PageMember {
  const char* archive;
  uint32_t member;
};
constexpr PageMember kPages[] = {
    {content::kInterfaceArchive, 94}, {content::kInterfaceArchive, 95}, {content::kInterfaceArchive, 96},
    {content::kInterfaceArchive, 97}, {content::kInterfaceArchive, 99}, {content::kInterfaceArchive, 101},
    {content::kPanelExtrasArchive, content::kReplayOfferPage},
};

void BM_PageOpen(benchmark::State& state) {
  if (!std::filesystem::is_regular_file(ContentDir() / content::kSystemArchive)) {
    state.SkipWithError("no content set: run make content, or set FEN_CONTENT_DIR");
    return;
  }
  // One boot serves every page; the folder lives as long as the process.
  static bool booted = false;
  static bench::BenchFolder folder;
  if (!booted) {
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir())) {
    if (entry.path().extension() == ".QVC") {
      std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), folder.path() / entry.path().filename());
    }
  }
  SetupDataReset();
  gSetupData.runCount = 1;
  InstallLibraryHooks();
  LoadTextTables(content::kTextArchive, content::kMessageLinesMember);
  DisplayInit(1);
  if (!SetupDataWrite() || !BootLoad()) {
    state.SkipWithError("boot failed");
    return;
  }
  booted = true;
  }
  const PageMember page = kPages[state.range(0)];
  std::vector<uint16_t> frame(800 * 600);
  std::vector<uint16_t> copy(frame.size());
  const auto ours = [&page] {
    UiPage p;
    if (!FrontEndPageLoad(p, page.archive, page.member)) std::abort();
    FrontEndPageCentre(p, false);
    UiPageDraw(p, nullptr);
    FrontEndPageFree(p);
  };
  const auto reference = [&] {
    std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(page.archive, page.member, 0);
    if (!bytes) std::abort();
    benchmark::DoNotOptimize(bytes.get());
    std::memcpy(copy.data(), frame.data(), frame.size() * sizeof frame[0]);
    benchmark::DoNotOptimize(copy.data());
  };
  bench::ManualBestTimes(state, ours, reference, 5);
}
BENCHMARK(BM_PageOpen)->DenseRange(0, 6)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
