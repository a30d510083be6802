// The folder of the content set the content tests read: FEN_CONTENT_DIR from
// the environment when it is set, else the set the test build makes.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "testsupport/checkout_paths.h"

inline std::filesystem::path ContentSetDir() {
  if (const char* dir = std::getenv("FEN_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return testsupport::BuildPath(FEN_CONTENT_DIR);
}
