// The seeds of a fuzzer: named inputs that reach past the first checks of the
// code under test, made with the same fixture writers as its tests. A fuzzer
// declared with SEEDS defines `FuzzerSeeds` in that file; its replay program
// runs them beside the committed ones and `make fuzz-seeds` commits them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct FuzzSeed {
  std::string name;   // the file name in the corpus folder
  std::string bytes;
};
using FuzzSeeds = std::vector<FuzzSeed>;

}  // namespace testsupport

testsupport::FuzzSeeds FuzzerSeeds();
