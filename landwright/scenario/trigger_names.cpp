/*
 * Copies editor texts and magic names into indexed lists, and reads an entry back with a bounds
 * check.
 */
#include "landwright/scenario/trigger_names.h"

#include "landwright/scenario/editor_texts.h"
#include "w95_lib/text/text_tables.h"

TriggerNameLists gTriggerNames;

namespace {

std::vector<std::string> Range9(uint32_t first, uint32_t count) {
  std::vector<std::string> list;
  for (uint32_t i = 0; i < count; ++i) list.push_back(EditorText9(first + i));
  return list;
}

}  // namespace

void TriggerNamesFill() {
  TriggerNameLists& n = gTriggerNames;
  n.players = Range9(101, 19);
  n.commands = Range9(124, 16);
  for (uint32_t i = 0; i < 46; ++i) {
    const char* magic = gMagicNames.GetItem(i);
    // A missing name still takes its place, so magic i stays at command 16 + i.
    n.commands.emplace_back(magic ? magic : "");
  }
  n.conditionFormats = Range9(900, kTriggerConditionCodes);
  n.actionFormats = Range9(1000, kTriggerActionCodes);
  n.labels = Range9(250, 5);
  n.specials = Range9(260, 8);
}

const std::string& TriggerNameAt(const std::vector<std::string>& list, int i) {
  // Static, so the reference returned for an index outside the list stays valid after the call.
  static const std::string kNone;
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : kNone;
}
