// What the runner's tests find: the program, the committed streams and the
// content set (the folder FEN_CONTENT_DIR names, else the build's own).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testsupport/checkout_paths.h"

inline const std::filesystem::path kRunner = testsupport::BuildPath(FEN_WORLDRUN);
inline const std::filesystem::path kStreams = testsupport::SourcePath(FEN_WORLDRUN_STREAMS);

inline std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("FEN_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return testsupport::BuildPath(FEN_CONTENT_DIR);
}

// A committed stream's text.
inline std::string Committed(const std::string& name) {
  std::ifstream in(kStreams / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
