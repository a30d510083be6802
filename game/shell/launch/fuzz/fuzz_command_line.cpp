// Command lines of any bytes: every field stays terminated inside its size,
// and only a launch leaves anything in them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/shell/launch/launch_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LaunchFields f;
  const LaunchLine r = ParseCommandLine(std::string_view(reinterpret_cast<const char*>(data), size), f);
  const auto terminated = [](const char* field, size_t n) { return std::memchr(field, 0, n) != nullptr; };
  if (!terminated(f.id, sizeof f.id) || !terminated(f.password, sizeof f.password) ||
      !terminated(f.mapFile, sizeof f.mapFile) || !terminated(f.address, sizeof f.address))
    std::abort();
  if (r.kind != LaunchLine::kLaunch && (f.launch != 0 || f.id[0] != 0)) std::abort();
  if (r.kind == LaunchLine::kLaunch && f.launch != 1) std::abort();
  return 0;
}
