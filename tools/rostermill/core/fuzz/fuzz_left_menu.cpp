// Feeds arbitrary text to the category file reader and builds a tree of what
// it yields: every record's label fits its field, kinds are known ones, the
// tree takes any nesting, and a failed read leaves no records.
#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "tools/rostermill/core/left_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<LeftMenuItem> records;
  std::string error;
  const bool ok = LeftMenuParse(text, "menu.txt", records, error);
  testsupport::FuzzCheck(ok || (records.empty() && !error.empty()));
  for (const LeftMenuItem& r : records) {
    testsupport::FuzzCheck(r.text.size() <= 127);
    testsupport::FuzzCheck(r.kind >= 0 && r.kind <= 8);
    testsupport::FuzzCheck(LeftMenuViewFor(r, 170) >= 0);
  }
  size_t inserted = 0;
  const size_t end = LeftMenuBuildTree(records, 0, 0, [&](int64_t parent, size_t index) {
    testsupport::FuzzCheck(parent >= 0 && static_cast<size_t>(parent) <= index);
    ++inserted;
    return static_cast<int64_t>(index + 1);
  });
  testsupport::FuzzCheck(end <= records.size() && inserted == end);
  return 0;
}
