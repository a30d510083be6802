// The in-game benchmarks' game: booted once per process on the null display
// from the sample content set that FEN_CONTENT_DIR names (`make bench`
// builds it into build/content), in a folder that lives as long as the
// process.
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

// Empty when booted, else why not.
inline std::string InGameBenchBoot() {
  static std::string outcome = [] {
    const char* dir = std::getenv("FEN_CONTENT_DIR");
    const std::filesystem::path content = dir && *dir ? dir : "build/content";
    if (!std::filesystem::is_regular_file(content / content::kSystemArchive))
      return std::string("no content set: run make content, or set FEN_CONTENT_DIR");
    static BenchFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(content))
      if (entry.path().extension() == ".QVC")
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), folder.path() / entry.path().filename());
    SetupDataReset();
    gSetupData.runCount = 1;
    InstallLibraryHooks();
    LoadTextTables(content::kTextArchive, content::kMessageLinesMember);
    DisplayInit(1);
    if (!SetupDataWrite() || !BootLoad()) return std::string("boot failed");
    return std::string();
  }();
  return outcome;
}

}  // namespace bench
