// rostermill's start-up fills the one entry its unit form reaches.
#include <gtest/gtest.h>

#include "testsupport/unset_entries.h"
#include "tools/rostermill/app/roster_views.h"
#include "tools/rostermill/app/unit_level_up.h"

namespace {

TEST(RostermillInstall, EveryEntryIsSet) {
  RostermillInstall();
  const std::vector<testsupport::NamedTable> tables = {
      {"gRosterLevelUpDialog", {{"call", gRosterLevelUpDialog.call != nullptr}}}};
  for (const std::string& problem : testsupport::EntryProblems(tables, {})) ADD_FAILURE() << problem;
}

}  // namespace
