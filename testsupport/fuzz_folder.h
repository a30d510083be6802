// For libFuzzer targets that must read their input from a file: a private
// temporary folder made once and removed when the fuzzer exits. Header-only,
// so fuzz targets need no test framework.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

inline void FuzzCheck(bool ok) {
  if (!ok) std::abort();
}

// The folder is made on first use; its path lives until the exit handler has
// removed it.
inline const std::filesystem::path& FuzzFolder() {
  static const std::filesystem::path* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fen-fuzz-XXXXXX").string();
    FuzzCheck(mkdtemp(pattern.data()) != nullptr);
    auto* path = new std::filesystem::path(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzFolder(), ignored);
    });
    return path;
  }();
  return *folder;
}

}  // namespace testsupport
