// Feeds arbitrary file-name lists (one name a line) to the catalogue's order
// and runs: the order is a strict total order, and every action, direction
// and sound prefix finds one contiguous block of exactly the names that
// begin with it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "tools/rostermill/core/unit_asset_scan.h"

namespace {

void CheckRun(const std::vector<CatalogueEntry>& list, const std::string& prefix) {
  const CatalogueRun run = FindPrefixRun(list, prefix);
  size_t matching = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const bool begins = RosterNameHasPrefix(list[i].name, prefix);
    matching += begins;
    const bool inside = static_cast<int32_t>(i) >= run.first && static_cast<int32_t>(i) <= run.last;
    testsupport::FuzzCheck(begins == inside);
  }
  testsupport::FuzzCheck(static_cast<size_t>(run.Length()) == matching);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<CatalogueEntry> list;
  std::string name;
  for (size_t i = 0; i <= size && list.size() < 200; ++i) {
    if (i == size || data[i] == '\n') {
      list.push_back({name, static_cast<int32_t>(list.size())});
      name.clear();
    } else {
      name += static_cast<char>(data[i]);
    }
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const CatalogueEntry& a, const CatalogueEntry& b) { return RosterNameLess(a.name, b.name); });
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    testsupport::FuzzCheck(!RosterNameLess(list[i + 1].name, list[i].name));
    testsupport::FuzzCheck(RosterNameLess(list[i].name, list[i + 1].name) || list[i].name == list[i + 1].name);
  }
  for (const char* prefix : kUnitActionPrefix) {
    CheckRun(list, prefix);
    for (char d = '0'; d < '8'; ++d) CheckRun(list, std::string(prefix) + d);
  }
  for (const char* prefix : kUnitSoundPrefix) CheckRun(list, prefix);
  return 0;
}
