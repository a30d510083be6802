// The scenario sheet driven by keys on a private display, as a map maker
// uses it: letters typed, and a trigger added through the wizard.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/displayed_program.h"

namespace sheet_walk {

inline constexpr char kSheet[] = "Scenario properties";
// The trigger page's place among the sheet's pages, the map page first.
inline constexpr int kTriggerPage = 9;

// One key press per letter of `text` (letters only).
inline std::vector<std::string> Typed(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

// On the open sheet showing page `page`: page by page to the triggers (each
// page shown before the next key), Add, the wizard's Next and Finish; the
// sheet takes keys again once the wizard over it has closed.
inline ::testing::AssertionResult AddTriggerByWizard(testsupport::DisplayedProgram& shown, int page) {
  if (::testing::AssertionResult turned =
          shown.KeysEachSeen(kSheet, std::vector<std::string>(kTriggerPage - page, "ctrl+Tab"));
      !turned)
    return turned;
  if (!shown.Keys(kSheet, {"alt+a"})) return ::testing::AssertionFailure() << "no " << kSheet << " to press Add on";
  if (::testing::AssertionResult wizard = shown.Viewable("Trigger wizard"); !wizard) return wizard;
  if (::testing::AssertionResult next = shown.KeysEachSeen("Trigger wizard", {"alt+n"}); !next) return next;
  if (!shown.Keys("Trigger wizard", {"alt+f"})) return ::testing::AssertionFailure() << "the wizard went before Finish";
  return shown.Gone("Trigger wizard");
}

}  // namespace sheet_walk
