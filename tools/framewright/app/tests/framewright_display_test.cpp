// framewright started with no arguments on a real X display (a private Xvfb
// server): the program must choose its window form and show the window. The
// test skips, saying why, when the display's tools are not installed
// (scripts/install-deps.sh installs them) or the server cannot start.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

constexpr char kTitle[] = "Untitled - Framewright";

TEST(FramewrightDisplayTest, OpensItsWindowWithNoArguments) {
  testsupport::TempGameDir dir;
  // The settings of a user who never ran the tool.
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_FRAMEWRIGHT), {});
  // The window's own state: mapped and viewable, or the program gone.
  EXPECT_TRUE(shown.Viewable(kTitle)) << "no viewable window named \"" << kTitle << "\"";
  const testsupport::ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "framewright ended by itself:\n" << run.err;
}

}  // namespace
