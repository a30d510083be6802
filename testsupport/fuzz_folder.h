// For libFuzzer targets that must read their input from a file: a private
// temporary folder made once and removed when the fuzzer exits. Header-only,
// so fuzz targets need no test framework.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace testsupport {

inline void FuzzCheck(bool ok) {
  if (!ok) std::abort();
}

// The folder is made on first use, in memory (/dev/shm) where the system has
// it, else in the temporary folder: the readers under test take paths, and
// the writers flush every file to the disk, which on a disk-backed folder
// costs more than the input's own checks.
// Its path lives until the exit handler has removed it.
inline const std::filesystem::path& FuzzFolder() {
  static const std::filesystem::path* folder = [] {
    const auto make = [](const std::filesystem::path& base) {
      std::string pattern = (base / "fen-fuzz-XXXXXX").string();
      return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    };
    std::string made = make("/dev/shm");
    if (made.empty()) made = make(std::filesystem::temp_directory_path());
    FuzzCheck(!made.empty());
    auto* path = new std::filesystem::path(made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzFolder(), ignored);
    });
    return path;
  }();
  return *folder;
}

// Writes `bytes` as the whole of `file`, its folder made first; stops the
// fuzzer when the file cannot be written (the input would not be tried).
inline void FuzzWriteFile(const std::filesystem::path& file, std::string_view bytes) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FuzzCheck(static_cast<bool>(out.flush()));
}

inline std::string_view FuzzBytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace testsupport
