// qvz as a user starts it on a real X display (a private Xvfb server): the
// window with no file, an archive opened from the File menu's recent files by
// real key events, its listing as the window shows it, and File > Exit ending
// the program. It skips, saying why, when the display's tools are not
// installed (scripts/install-deps.sh installs them) or the server cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/golden.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;

TEST(QvzProgram, AnArchiveFromTheRecentFilesIsListedAndFileExitEndsTheProgram) {
  testsupport::TempGameDir dir;
  // The archive is packed by qvz's own command line: two members, one that
  // compresses well and one that does not.
  std::string noise;
  for (unsigned i = 0, x = 7; i < 3000; ++i, x = x * 1103515245u + 12345u) noise += static_cast<char>(x >> 24);
  dir.Write("words.txt", std::string(2000, 'w'));
  dir.Write("noise.bin", noise);
  dir.Write("pack.qvl", "/zip out.qvc\r\nwords.txt\r\nnoise.bin\r\n/wrtnow\r\n");
  const ProgramRun packed =
      testsupport::RunProgram(testsupport::BuildPath(FEN_QVZ), {"pack.qvl"}, dir.path(), testsupport::kNoDisplay);
  ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  // The settings of a user whose last file was that archive.
  dir.Write("config/qvz/qvz.ini", "[Recent%20File%20List]\nFile1=" + (dir / "out.qvc").string() + "\n");

  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_QVZ), {});
  ASSERT_TRUE(shown.Viewable("Untitled - qvz")) << shown.Stop().err;
  // Alt+F opens the File menu; 1 chooses its first recent file.
  ASSERT_TRUE(shown.Keys("Untitled - qvz", {"alt+f", "1"}));
  const std::string title = "out.qvc - qvz";
  ASSERT_TRUE(shown.Viewable(title, std::chrono::seconds(20))) << shown.Stop().err;

  // The listing as the window shows it, the pointer resting off the window.
  shown.Xdo({"mousemove", "1023", "767"});
  const fs::path golden = testsupport::SourcePath("tools/qvz/app/tests/golden/xvfb_recent_archive.png");
  const std::optional<testsupport::RgbImage> window = shown.GrabSettled(shown.WindowId(title), golden);
  ASSERT_TRUE(window) << "the window named \"" << title << "\" could not be grabbed";
  EXPECT_TRUE(testsupport::MatchesGoldenPng("xvfb_recent_archive", *window, golden));

  // File > Exit.
  ASSERT_TRUE(shown.Keys(title, {"alt+f", "x"}));
  EXPECT_TRUE(shown.Ended()) << "after File > Exit";
  const ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
