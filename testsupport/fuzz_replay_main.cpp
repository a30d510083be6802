// The main of a fuzzer's replay program: its entry point run once over every
// committed seed (each file in the folders named) and over the seeds its
// fixture writers make now, with the test build's sanitizers and without
// libFuzzer. `--write FOLDER` writes the latter into FOLDER instead.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" [[gnu::weak]] int LLVMFuzzerInitialize(int* argc, char*** argv);
[[gnu::weak]] testsupport::FuzzSeeds FuzzerSeeds();

namespace {

namespace fs = std::filesystem;

// One input in a buffer of exactly its size, so that a read past its end is
// caught as it would be under libFuzzer.
void RunOne(const std::string& what, const std::string& bytes) {
  std::fprintf(stderr, "input %s (%zu bytes)\n", what.c_str(), bytes.size());
  auto copy = std::make_unique<uint8_t[]>(bytes.size());
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  LLVMFuzzerTestOneInput(copy.get(), bytes.size());
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int WriteSeeds(const testsupport::FuzzSeeds& seeds, const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  for (const testsupport::FuzzSeed& seed : seeds) {
    const fs::path file = folder / seed.name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write the seed\n", file.c_str());
      return 1;
    }
  }
  std::printf("%zu seeds written to %s\n", seeds.size(), folder.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  const testsupport::FuzzSeeds seeds = FuzzerSeeds ? FuzzerSeeds() : testsupport::FuzzSeeds{};
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return WriteSeeds(seeds, argv[2]);

  size_t committed = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[i], error)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    if (error) {
      std::fprintf(stderr, "%s: cannot read the seed folder: %s\n", argv[i], error.message().c_str());
      return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) RunOne(file.string(), ReadAll(file));
    committed += files.size();
  }
  // A fuzzer without committed seeds starts from nothing and rarely gets past
  // its input's first checks.
  if (committed == 0) {
    std::fprintf(stderr, "%s: no committed seeds in the folders named\n", argv[0]);
    return 1;
  }
  for (const testsupport::FuzzSeed& seed : seeds) RunOne("written " + seed.name, seed.bytes);
  std::printf("%zu committed and %zu written seeds replayed\n", committed, seeds.size());
  return 0;
}
