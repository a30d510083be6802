// The game booted for a benchmark on the null display, from the sample
// content set that FEN_CONTENT_DIR names (`make bench` builds it into
// build/content).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_folder.h"
#include "game/shell/boot_load.h"
#include "game/shell/library_hooks.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/display/display.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/text/text_tables.h"

namespace bench {

// The content set FEN_CONTENT_DIR names, as an absolute path.
inline std::filesystem::path BenchContentDir() {
  const char* dir = std::getenv("FEN_CONTENT_DIR");
  return std::filesystem::absolute(dir && *dir ? dir : "build/content");
}

// The game's own boot in the current game folder: the setup file, the
// library's hooks, the text tables, the display and the boot loads. Empty when
// booted, else why not.
inline std::string GameBoot() {
  SetupDataReset();
  gSetupData.runCount = 1;
  InstallLibraryHooks();
  LoadTextTables(content::kTextArchive, content::kMessageLinesMember);
  DisplayInit(1);
  if (!SetupDataWrite() || !BootLoad()) return std::string("boot failed");
  return std::string();
}

// The in-game benchmarks' game: booted once per process in a folder of the
// content set's archives that lives as long as the process. Empty when
// booted, else why not.
inline std::string InGameBenchBoot() {
  static std::string outcome = [] {
    const std::filesystem::path content = BenchContentDir();
    if (!std::filesystem::is_regular_file(content / content::kSystemArchive))
      return std::string("no content set: run make content, or set FEN_CONTENT_DIR");
    static BenchFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(content))
      if (entry.path().extension() == ".QVC")
        std::filesystem::create_symlink(entry.path(), folder.path() / entry.path().filename());
    return GameBoot();
  }();
  return outcome;
}

}  // namespace bench
