// The name lists the trigger descriptions and the parameter dialogs read,
// filled from the editor's text tables each time the trigger page is set up:
// players (19), commands (62: 16 of the editor's own, then 46 magic names),
// condition formats (48), action formats (121), the wizard's labels (5) and
// the special counters (8).
#pragma once

#include <string>
#include <vector>

inline constexpr int kTriggerConditionCodes = 48;
inline constexpr int kTriggerActionCodes = 121;

enum TriggerLabel { kLabelCaption, kLabelNamePrefix, kLabelName, kLabelCondition, kLabelAction };

struct TriggerNameLists {
  std::vector<std::string> players;
  std::vector<std::string> commands;
  std::vector<std::string> conditionFormats;
  std::vector<std::string> actionFormats;
  std::vector<std::string> labels;
  std::vector<std::string> specials;
};

extern TriggerNameLists gTriggerNames;

// Fills the lists (CP949) from text table 9 and the magic names.
void TriggerNamesFill();
// Entry `i` of a list, empty outside it.
const std::string& TriggerNameAt(const std::vector<std::string>& list, int i);
