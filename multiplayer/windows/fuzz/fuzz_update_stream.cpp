// Untrusted bytes as the update server's stream: the first byte cuts the
// input into pieces of that many bytes (0: one piece). The download may
// never read outside what arrived, and never puts a program in place: the
// key below signs nothing.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "multiplayer/windows/update_download.h"

namespace {

// A folder of the fuzzer's own, removed at exit (a plain buffer, so it
// outlives every destructor that runs before the removal).
char gFolder[4096];

std::filesystem::path Folder() {
  if (!gFolder[0]) {
    const std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_update_XXXXXX").string();
    if (pattern.size() >= sizeof gFolder) std::abort();
    pattern.copy(gFolder, pattern.size());
    if (!mkdtemp(gFolder)) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(gFolder, ignored);
    });
  }
  return gFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t piece = data[0];
  ++data;
  --size;
  const std::string program = (Folder() / "Update.exe").string();
  UpdateDownload d((Folder() / "Update.tmp").string(), program, UpdateKey{});
  std::basic_string<uint8_t> waiting;
  std::vector<UpdateStep> steps;
  for (size_t at = 0; at < size && !d.Finished();) {
    const size_t n = piece ? std::min(piece, size - at) : size - at;
    waiting.append(data + at, n);
    at += n;
    const size_t taken = d.Take({waiting.data(), waiting.size()}, steps);
    if (taken > waiting.size()) std::abort();
    waiting.erase(0, taken);
    if (waiting.size() > 16384) break;   // as a full receive buffer
  }
  d.Closed();
  for (const UpdateStep& s : steps)
    if (s.kind == UpdateStep::kReady) std::abort();
  if (std::filesystem::exists(program)) std::abort();
  return 0;
}
