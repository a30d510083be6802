// rostermill as a user starts it: the command line without a display, and
// the window on a real X display (a private Xvfb server) in a copy of the
// content builder's editor folder, driven by real key events: a unit chosen
// in the tree, its name typed into, Ctrl+S; both of its files then carry the
// edit; and the tree walked up from its last category, each editor's page
// showing a picture of its own, the last against a golden. The display part
// skips, saying why, when the display's tools are not installed
// (scripts/install-deps.sh installs them) or the server cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/golden.h"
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

constexpr char kTitle[] = "Untitled - rostermill";

TEST(RostermillProgram, AUnitEditedByKeysIsSavedIntoBothFiles) {
  testsupport::TempGameDir dir;
  fs::copy(testsupport::BuildPath("roster"), dir.path(), fs::copy_options::recursive);
  // The first unit of the tree is the first of the file list.
  const fs::path record = dir / "Units/u000/u000.rmd", bundle = dir / "Units/u000/u000.chr";
  const std::string before = NameIn(record);
  ASSERT_FALSE(before.empty());
  testsupport::DisplayedProgram shown(dir.path(), "1280x1024x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_ROSTERMILL), {});
  ASSERT_TRUE(shown.Viewable(kTitle)) << shown.Stop().err;
  // Down chooses the heading's first unit; F6 moves into its form's name
  // field; the typed letter goes after the name; Ctrl+S saves both files.
  ASSERT_TRUE(shown.Keys(kTitle, {"Down", "F6", "End", "Z", "ctrl+s"}));
  // The record file is written first, then the bundle.
  const bool saved = testsupport::WaitFor([&] { return NameIn(record) == before + "Z" && NameIn(bundle) == before + "Z"; },
                                          std::chrono::seconds(60));
  EXPECT_TRUE(saved) << "record file name: \"" << NameIn(record) << "\"";
  EXPECT_EQ(NameIn(bundle), before + "Z");
  const ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "rostermill ended by itself:\n" << run.err;
}

// The pixels of a window's picture right of column `from` (the right pane,
// past the tree), row by row; empty when there is no picture or it is narrower.
std::vector<uint8_t> RightOf(const std::optional<testsupport::RgbImage>& picture, int from) {
  if (!picture || picture->width <= from) return {};
  std::vector<uint8_t> right;
  for (int y = 0; y < picture->height; ++y) {
    const auto row = picture->rgb.begin() + static_cast<ptrdiff_t>(y) * picture->width * 3;
    right.insert(right.end(), row + from * 3, row + picture->width * 3);
  }
  return right;
}

TEST(RostermillProgram, EachEditorPageShowsFromTheTree) {
  testsupport::TempGameDir dir;
  fs::copy(testsupport::BuildPath("roster"), dir.path(), fs::copy_options::recursive);
  testsupport::DisplayedProgram shown(dir.path(), "1280x1024x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_ROSTERMILL), {});
  ASSERT_TRUE(shown.Viewable(kTitle)) << shown.Stop().err;
  const std::string id = shown.WindowId(kTitle);
  ASSERT_FALSE(id.empty());
  // The right pane once it has stopped changing and, when `before` is given,
  // differs from it (a grab is quicker than the repaint after a key); the
  // page's name tells which did not within the deadline.
  const auto pane = [&](const char* page, const std::vector<uint8_t>* before) {
    std::vector<uint8_t> last, now;
    const bool settled = testsupport::WaitFor(
        [&] {
          now = RightOf(shown.Grab(id), 300);
          const bool still = !now.empty() && now == last && (before == nullptr || now != *before);
          last = now;
          return still;
        },
        std::chrono::seconds(10));
    EXPECT_TRUE(settled) << "the " << page << " page did not show and hold still within 10 s";
    return now;
  };
  // End: Misc; then up through Doodads, Upgrades, Items, Magic and Weapons
  // (Magic shows the weapon page as Weapons does, with the same record).
  const std::vector<uint8_t> opened = pane("first", nullptr);
  ASSERT_TRUE(shown.Keys(kTitle, {"End"}));
  std::vector<std::vector<uint8_t>> pages{pane("Misc", &opened)};
  for (const char* page : {"Doodads", "Upgrades", "Items", "Magic", "Weapons"}) {
    ASSERT_TRUE(shown.Keys(kTitle, {"Up"}));
    pages.push_back(pane(page, std::string_view(page) == "Weapons" ? nullptr : &pages.back()));
    ASSERT_FALSE(pages.back().empty()) << page;
  }
  // Each editor page differs from the page before it (Magic shows the weapon
  // page as Weapons does, with the same record).
  const char* names[] = {"Misc", "Doodads", "Upgrades", "Items", "Magic"};
  for (size_t i = 1; i < 5; ++i) EXPECT_NE(pages[i], pages[i - 1]) << names[i] << " after " << names[i - 1];
  // The window on the Weapons page, the pointer resting off it.
  shown.Xdo({"mousemove", "1279", "1023"});
  const fs::path golden = testsupport::SourcePath("tools/rostermill/app/tests/golden/xvfb_weapons_page.png");
  const std::optional<testsupport::RgbImage> window = shown.GrabSettled(id, golden);
  ASSERT_TRUE(window) << "the window named \"" << kTitle << "\" could not be grabbed";
  EXPECT_TRUE(testsupport::MatchesGoldenPng("xvfb_weapons_page", *window, golden));
  const ProgramRun stopped = shown.Stop();
  EXPECT_EQ(stopped.status, 128 + 15) << "rostermill ended by itself:\n" << stopped.err;
}

}  // namespace
