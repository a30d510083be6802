/*
 * Gives the scenario tests an editor started on a small text archive built on the spot.
 * Construction clears the shared calls, page makers and triggers. Start then writes the archive
 * into the fixture's folder and starts the app from it. Destruction ends the app and clears the
 * shared state again.
 */
#include "landwright/scenario/tests/scenario_fixture.h"

#include "game/session/map_container_hooks.h"
#include "landwright/editor/app/editor_calls.h"
#include "landwright/scenario/scenario_pages.h"
#include "platform/appkit/qt_text.h"
#include "scripting/triggers/trigger_block.h"
#include "testsupport/widget_golden.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/tests/archive_bytes.h"
#include "w95_lib/text/text_tables.h"

namespace scenario_test {

namespace {

using archive_test::Member;

std::string Cp949(const std::string& utf8) { return plat::appkit::ToCp949(QString::fromUtf8(utf8.c_str())); }

}  // namespace

ScenarioFixture::ScenarioFixture() {
  LandwrightCallsReset();
  ScenarioPageMakersReset();
  TriggerBlockReset();
}

ScenarioFixture::~ScenarioFixture() {
  // The app goes first, while the tables reset below are still filled.
  app_.reset();
  LandwrightCallsReset();
  ScenarioPageMakersReset();
  TextTablesReset();
  MapContainerHooksReset();
  TriggerBlockReset();
}

::testing::AssertionResult ScenarioFixture::Golden(QWidget& widget, const char* name) {
  return testsupport::MatchesWidgetGolden(widget, name, "landwright/scenario/tests/golden");
}

void ScenarioFixture::Start(const std::string& texts9, const std::string& texts10) {
  std::vector<Member> members;
  members.push_back({"MSG", ARCHIVE_STORED, "line\r\n"});
  members.push_back({"MENU", ARCHIVE_STORED, "menu\r\n"});
  // With MSG at position 0 and MENU at 1, these seven fill 2-8, which puts EDIT9 at 9 and EDIT10
  // at 10.
  for (int i = 2; i <= 8; ++i) members.push_back({"LIST", ARCHIVE_STORED, "1 = \"a\"\r\n"});
  members.push_back({"EDIT9", ARCHIVE_STORED, Cp949("600 = \"Tileset failed\"\r\n" + texts9)});
  members.push_back({"EDIT10", ARCHIVE_STORED, Cp949("1 = \"OK\"\r\n2 = \"Cancel\"\r\n" + texts10)});
  dir_.Write("VK7_17.QVC", archive_test::BuildArchive(20, members));
  app_ = std::make_unique<CLandwrightApp>();
  // A failure here leaves only Start; the calling test runs on.
  ASSERT_TRUE(app_->InitInstance(dir_.path(), {}));
}

}  // namespace scenario_test
