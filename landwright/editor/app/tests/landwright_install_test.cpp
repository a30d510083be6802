// landwright's start-up fills every entry of the editor's tables of calls;
// the one left to the main frame stands in the list with its reason.
#include <gtest/gtest.h>

#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/app/landwright_install.h"
#include "landwright/scenario/scenario_pages.h"
#include "testsupport/unset_entries.h"

namespace {

TEST(LandwrightInstall, EveryEntryIsSet) {
  LandwrightInstall();
  const std::map<std::string, std::string> allowed = {
      {"gLandwrightCalls.rebuildButtons", "set by the main frame when the application makes it, with its brush bar"},
      {"gScenarioPageMakers.units", "the sheet's units page is made but never added: nobody asks its maker"},
      {"gScenarioPageMakers.buildings", "the sheet's buildings page is made but never added: nobody asks its maker"},
  };
  for (const std::string& problem :
       testsupport::EntryProblems({NAMED_TABLE(gLandwrightCalls), NAMED_TABLE(gScenarioPageMakers)}, allowed))
    ADD_FAILURE() << problem;
}

}  // namespace
