// Deterministic input data shared by the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// Bytes shaped like game data: runs and short rising patterns with noise, as
// pictures and tables hold them, so compressors see a realistic mix.
inline std::string GameLikeBytes(size_t count, uint32_t seed) {
  std::string out;
  out.reserve(count);
  while (out.size() < count) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t r = seed >> 16;
    const size_t run = 1 + (r & 31);
    const char value = static_cast<char>(r >> 8);
    if (r & 0x8000) {
      out.append(run, value);
    } else {
      for (size_t i = 0; i < run; ++i) out += static_cast<char>(value + i * 3);
    }
  }
  out.resize(count);
  return out;
}

}  // namespace bench
