#include "tools/rostermill/core/load_all_units.h"

#include <algorithm>

#include "tools/common/text_format.h"
#include "tools/rostermill/core/roster_messages.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_record_files.h"

namespace rt = roster_text;

namespace {

// Sets item `number` of `list`, growing the list when it holds fewer items:
// a file list without the base folder's item still takes the one typed. The
// list is rebuilt from its own lines, each text between the first and the
// last quote of its line as the reader takes it, so no text changes.
bool SetListItemGrowing(TextList& list, uint32_t number, const std::string& text) {
  if (number < list.Count()) return list.SetItem(number, text.c_str());
  std::string lines;
  for (uint32_t i = 0; i < list.Count(); ++i) lines += Printf("%u = \"%s\"\n", i, list.GetItem(i));
  lines += Printf("%u = \"%s\"\n", number, text.c_str());
  return list.LoadText(lines.c_str()) && list.Count() > number;
}

}  // namespace

LoadAllResult LoadAllUnitRecords(const std::string& baseFolder) {
  LoadAllResult result;
  TextList& files = gRosterNames.unitFileList;
  SetListItemGrowing(files, 170, baseFolder);
  const std::string ending = RosterName(files.GetItem(171));
  const int32_t types = static_cast<int32_t>(std::min<uint32_t>(gRosterNames.unitNames.Count(), UNIT_TYPE_COUNT));
  for (int32_t t = 0; t < types; ++t) {
    const std::string stem = RosterName(files.GetItem(static_cast<uint32_t>(t)));
    std::string why;
    if (UnitRecordRead(t, &why)) {
      result.lines.push_back(Printf(rt::kLoadAllRead, stem.c_str(), ending.c_str()));
    } else {
      result.lines.push_back(Printf(rt::kLoadAllErrorWhy, stem.c_str(), ending.c_str(), why.c_str()));
      ++result.errors;
    }
  }
  result.lines.push_back(rt::kLoadAllRule);
  result.lines.push_back(Printf(rt::kLoadAllDone, result.errors));
  return result;
}
