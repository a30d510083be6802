/*
 * Finds the checkout and build roots from the running program's own path, or from the environment,
 * and appends the relative path asked for.
 */
#include "testsupport/checkout_paths.h"

#include <cstdlib>
#include <system_error>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) ADD_FAILURE() << "/proc/self/exe: " << error.message();
  return self.parent_path();
}

std::filesystem::path SourceRoot() {
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("FEN_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
  std::error_code error;
  for (std::filesystem::path at = ProgramFolder(); !at.empty(); at = at.parent_path()) {
    if (std::filesystem::exists(at / "cmake" / "Toolchain.cmake", error)) return at;
    // The file system's root is its own parent, so without this the climb would never end.
    if (at == at.parent_path()) break;
  }
  ADD_FAILURE() << "no checkout above the test program: set FEN_SOURCE_DIR to the checkout's root";
  return {};
}

}  // namespace

std::filesystem::path SourcePath(std::string_view relative) {
  // Looked up once: a later change of FEN_SOURCE_DIR has no effect.
  static const std::filesystem::path root = SourceRoot();
  return root / relative;
}

std::filesystem::path BuildPath(std::string_view relative) {
  static const std::filesystem::path root = ProgramFolder().parent_path();
  return root / relative;
}

}  // namespace testsupport
