/*
 * Checks how a failed load in the reader's function form becomes a fatal report.
 * FatalArchiveReport goes through the hook in gLibHooks, and the hook hands over to
 * ArchiveFatalReport, which sends the remembered path and member index to the main window.
 * Recorders capture the hook call or the window message, so no real window is needed.
 */
#include "w95_lib/archive/archive_fatal.h"

#include <gtest/gtest.h>

#include "testsupport/recorders.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/tests/archive_bytes.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/services/window_requests.h"

namespace {

// Context and hooks outlive a test, so both are reset before and after it to keep one test's hook
// out of the next.
class ArchiveFatalTest : public ::testing::Test {
 protected:
  ArchiveFatalTest() : folder_(dir_.path()) {
    AppContextReset();
    LibHooksReset();
    gAppContext.mainWindow = 3;
    dir_.Write("Vk7_12.qvc", archive_test::BuildArchive(2, {{"ONLY", ARCHIVE_STORED, "x"}}));
  }
  ~ArchiveFatalTest() override {
    LibHooksReset();
    AppContextReset();
  }

  // Must stay above folder_: members are constructed in declaration order, and folder_ takes its
  // path from dir_.
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
  testsupport::WindowSendRecorder window_;
};

TEST_F(ArchiveFatalTest, FailedLoadIsReportedWithTheLoadersPathAndMember) {
  // The program's hook sets the caption, then reports what the reader holds.
  static int caption = 0;
  gLibHooks.FatalArchiveReport = [](int captionLine) {
    caption = captionLine;
    ArchiveFatalReport();
  };
  {
    std::string path = "Vk7_12.qvc";
    ASSERT_FALSE(ArchiveLoadEntry(path, 7));
    // The string is changed, then destroyed, before the report, so the reader must hold its own
    // copy of the path.
    path = "gone";
  }
  // An object's failures do not change what the function form names.
  ArchiveReader other;
  EXPECT_FALSE(other.LoadEntry("Other.qvc", 3));
  FatalArchiveReport(42);

  EXPECT_EQ(caption, 42);
  const auto sent = window_.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].window, 3u);
  EXPECT_EQ(sent[0].message, plat::WM_USER + 1);
  EXPECT_EQ(sent[0].wParam, 7u);
  EXPECT_EQ(sent[0].text, "Vk7_12.qvc");
  EXPECT_EQ(FatalFileErrorText(gAppContext),
            "File = 'Vk7_12.qvc'\nFile No = 7\n\nFATAL ERROR - Reinstall the game.");
}

TEST_F(ArchiveFatalTest, LoadersCallThroughTheHookTable) {
  testsupport::FatalReportRecorder recorder;
  FatalArchiveReport();
  FatalArchiveReport(12);
  ASSERT_EQ(recorder.reports.size(), 2u);
  EXPECT_EQ(recorder.reports[0].captionLine, -1);
  EXPECT_EQ(recorder.reports[1].captionLine, 12);
  EXPECT_TRUE(window_.sent().empty());
}

}  // namespace
