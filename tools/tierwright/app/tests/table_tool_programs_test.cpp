// tierwright and goodsmith as a user starts them: the command line without a
// display, and the dialog on a real X display (a private Xvfb server). The
// display part skips, saying why, when the display's tools are not installed
// (scripts/install-deps.sh installs them) or the server cannot start.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/golden.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

using testsupport::ProgramRun;

struct Tool {
  const char* path;
  const char* name;
  const char* title;
  const char* close;  // the key of the dialog's own button that closes it
};
const Tool kTools[] = {
    {FEN_TIERWRIGHT, "tierwright", "Tierwright", "alt+q"},
    {FEN_GOODSMITH, "goodsmith", "Goodsmith", "Escape"},
};

using testsupport::kNoDisplay;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(TableToolPrograms, HelpAWrongCommandLineAndNoDisplayAreAnsweredOnTheTerminal) {
  testsupport::TempGameDir dir;
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    const auto run = [&](std::vector<std::string> arguments) {
      return testsupport::RunProgram(testsupport::BuildPath(tool.path), arguments, dir.path(), kNoDisplay);
    };
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with(std::string("usage: ") + tool.name + "\n")) << help.out;
    const ProgramRun file = run({"table.bin"});
    EXPECT_EQ(file.status, 2);
    EXPECT_TRUE(Has(file.err, std::string(tool.name) + ": takes no arguments: table.bin\n")) << file.err;
    EXPECT_TRUE(Has(file.err, "usage: ")) << file.err;
    const ProgramRun bare = run({});
    EXPECT_EQ(bare.status, 1);
    EXPECT_TRUE(Has(bare.err, std::string(tool.name) + ": needs a display")) << bare.err;
    EXPECT_EQ(bare.out, "");
  }
}

// Down in the list (which has the focus) chooses its second entry, whose
// fields the dialog then shows; the dialog's own close button ends the
// program with status 0.
TEST(TableToolPrograms, EachShowsItsDialogOnADisplayAndKeysChooseAndClose) {
  testsupport::TempGameDir dir;
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    shown.Start(testsupport::BuildPath(tool.path), {});
    if (!shown.Viewable(tool.title)) {
      ADD_FAILURE() << "no viewable window named \"" << tool.title << "\":\n" << shown.Stop().err;
      continue;
    }
    ASSERT_TRUE(shown.Keys(tool.title, {"Down"}));
    shown.Xdo({"mousemove", "1023", "767"});
    const std::string name = std::string("xvfb_second_entry_") + tool.name;
    const std::filesystem::path golden =
        testsupport::SourcePath("tools/tierwright/app/tests/golden/" + name + ".png");
    const std::optional<testsupport::RgbImage> window = shown.GrabSettled(shown.WindowId(tool.title), golden);
    EXPECT_TRUE(window) << "the window named \"" << tool.title << "\" could not be grabbed";
    if (window) EXPECT_TRUE(testsupport::MatchesGoldenPng(name, *window, golden));
    ASSERT_TRUE(shown.Keys(tool.title, {tool.close}));
    EXPECT_TRUE(shown.Ended()) << "after " << tool.close;
    const ProgramRun run = shown.Stop();
    EXPECT_EQ(run.status, 0) << run.err;
  }
}

}  // namespace
