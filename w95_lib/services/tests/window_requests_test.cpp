/*
 * Checks that each request function turns into one message sent to the main window, with the right
 * number and parameters. A recorder captures the sends, so no real window is needed. The requests
 * take their input from the global gAppContext, which the fixture resets around each test.
 */
#include "w95_lib/services/window_requests.h"

#include <gtest/gtest.h>

#include "testsupport/recorders.h"
#include "w95_lib/app/app_context.h"

namespace {

class WindowRequestsTest : public ::testing::Test {
 protected:
  WindowRequestsTest() {
    AppContextReset();
    // An arbitrary nonzero handle, so a send that ignored gAppContext would show up.
    gAppContext.mainWindow = 17;
  }
  ~WindowRequestsTest() override { AppContextReset(); }
};

TEST_F(WindowRequestsTest, EachRequestIsOneSendToTheMainWindow) {
  struct Case {
    void (*request)();
    uint32_t message;
  };
  const Case cases[] = {
      {MainWindowClose, 0x0010},
      {ReportFatalMessage, plat::WM_USER + 3},
      {SuspendGameThread, plat::WM_USER + 4},
      {ResumeGameThread, plat::WM_USER + 5},
  };
  for (const Case& c : cases) {
    // A new recorder for each case keeps the count of one from including earlier sends.
    testsupport::WindowSendRecorder window;
    c.request();
    const auto sent = window.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].window, 17u);
    EXPECT_EQ(sent[0].message, c.message);
    EXPECT_EQ(sent[0].wParam, 0u);
    EXPECT_EQ(sent[0].lParam, 0);
  }
}

TEST_F(WindowRequestsTest, FatalFileErrorCarriesTheFailingFile) {
  testsupport::WindowSendRecorder window;
  gAppContext.failingFileName = "VK7_12.QVC";
  gAppContext.failingFileNumber = 7;
  ReportFatalFileError();
  const auto sent = window.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].message, WM_USER_FATAL_FILE_ERROR);
  EXPECT_EQ(sent[0].wParam, 7u);
  EXPECT_EQ(sent[0].text, "VK7_12.QVC");
}

TEST_F(WindowRequestsTest, FatalFileErrorText) {
  gAppContext.failingFileName = "Maps\\DownLoad\\x.qvk";
  // All 32 bits set reads as -1 once the number is taken as signed.
  gAppContext.failingFileNumber = 0xFFFFFFFF;
  EXPECT_EQ(FatalFileErrorText(gAppContext),
            "File = 'Maps\\DownLoad\\x.qvk'\nFile No = -1\n\nFATAL ERROR - Reinstall the game.");
}

}  // namespace
