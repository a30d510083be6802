// rostermill as a user starts it: the command line without a display, and
// the window on a real X display (a private Xvfb server) in a copy of the
// content builder's editor folder, driven by real key events: a unit chosen
// in the tree, its name typed into, Ctrl+S; both of its files then carry the
// edit. The display part skips, saying why, when Xvfb, xwininfo or xdotool is
// not installed (scripts/install-deps.sh installs them) or the server cannot
// start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/records/packed.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "world/records/unit_type_record.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;

using testsupport::kNoDisplay;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(RostermillProgram, HelpArgumentsAndNoDisplayAreAnsweredOnTheTerminal) {
  testsupport::TempGameDir dir;
  const auto run = [&](std::vector<std::string> arguments) {
    return testsupport::RunProgram(testsupport::BuildPath(FEN_ROSTERMILL), arguments, dir.path(), kNoDisplay);
  };
  const ProgramRun help = run({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_TRUE(help.out.starts_with("usage: rostermill\n")) << help.out;
  EXPECT_TRUE(Has(help.out, "RosterData")) << help.out;
  const ProgramRun extra = run({"unit.rmd"});
  EXPECT_EQ(extra.status, 2);
  EXPECT_TRUE(Has(extra.err, "rostermill: takes no arguments: unit.rmd")) << extra.err;
  const ProgramRun bare = run({});
  EXPECT_EQ(bare.status, 1);
  EXPECT_TRUE(Has(bare.err, "rostermill: needs a display")) << bare.err;
}

std::string NameIn(const fs::path& file) {
  std::error_code missing;
  if (!fs::exists(file, missing)) return {};
  const std::string bytes = testsupport::ReadFileBytes(file);
  if (bytes.size() < sizeof(UnitTypeRecord)) return {};
  return std::string(plat::FieldText(plat::LoadRecordAt<UnitTypeRecord>(bytes.data()).name));
}

TEST(RostermillProgram, AUnitEditedByKeysIsSavedIntoBothFiles) {
  const fs::path xvfb = testsupport::FindOnPath("Xvfb"), xwininfo = testsupport::FindOnPath("xwininfo"),
                 xdotool = testsupport::FindOnPath("xdotool");
  if (xvfb.empty() || xwininfo.empty() || xdotool.empty()) {
    GTEST_SKIP() << "Xvfb, xwininfo or xdotool is not installed (scripts/install-deps.sh)";
  }
  testsupport::TempGameDir dir;
  fs::copy(testsupport::BuildPath("roster"), dir.path(), fs::copy_options::recursive);
  // The first unit of the tree is the first of the file list.
  const fs::path record = dir / "Units/u000/u000.rmd", bundle = dir / "Units/u000/u000.chr";
  const std::string before = NameIn(record);
  ASSERT_FALSE(before.empty());
  testsupport::PrivateDisplay server(xvfb, "1280x1024x24", dir.path());
  if (server.Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
  testsupport::BackgroundProgram editor(testsupport::BuildPath(FEN_ROSTERMILL), {}, dir.path(),
                                        server.QtEnvironment(dir.path()));
  std::string shown;
  testsupport::WaitUntil([&] {
    shown = testsupport::RunProgram(xwininfo, {"-display", server.Name(), "-name", "Untitled - rostermill"}, dir.path()).out;
    return Has(shown, "Map State: IsViewable") || !editor.Running();
  });
  ASSERT_TRUE(editor.Running()) << editor.Stop().err;
  const auto xdo = [&](const std::vector<std::string>& args) {
    return testsupport::RunProgram(xdotool, args, dir.path(), {{"DISPLAY", server.Name()}});
  };
  const std::string window = xdo({"search", "--name", "Untitled - rostermill"}).out;
  ASSERT_FALSE(window.empty());
  const std::string id = window.substr(0, window.find('\n'));
  xdo({"windowfocus", "--sync", id});
  // Down chooses the heading's first unit; F6 moves into its form's name
  // field; the typed letter goes after the name; Ctrl+S saves both files.
  xdo({"key", "--delay", "150", "Down"});
  xdo({"key", "--delay", "150", "F6", "End", "Z"});
  xdo({"key", "--delay", "150", "ctrl+s"});
  // The record file is written first, then the bundle.
  const bool saved = testsupport::WaitFor([&] { return NameIn(record) == before + "Z" && NameIn(bundle) == before + "Z"; },
                                          std::chrono::seconds(60));
  EXPECT_TRUE(saved) << "record file name: \"" << NameIn(record) << "\"";
  EXPECT_EQ(NameIn(bundle), before + "Z");
  const ProgramRun run = editor.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "rostermill ended by itself:\n" << run.err;
}

}  // namespace
