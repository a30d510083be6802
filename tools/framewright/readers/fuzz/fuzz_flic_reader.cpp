// Arbitrary bytes as a FLIC file: whatever the reader takes must give
// exactly width x height pixels and never touch memory outside the file or
// the picture (the sanitizers watch every access).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tools/framewright/readers/flic_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A private copy, so that a read past the input's end is caught.
  std::vector<uint8_t> file(data, data + size);
  PictureLimits limits;
  limits.maxPixels = uint64_t{1} << 18;  // keeps every run quick
  FlicReader reader;
  if (!reader.OpenBytes(std::move(file), limits)) return 0;
  if (reader.Pixels().size() != static_cast<size_t>(reader.Width()) * static_cast<size_t>(reader.Height())) std::abort();
  // Every frame forward, then back to the start.
  reader.GoToFrame(reader.FrameCount() - 1);
  reader.GoToFrame(0);
  return 0;
}
