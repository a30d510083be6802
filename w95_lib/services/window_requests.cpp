#include "w95_lib/services/window_requests.h"

#include "platform/win/window_send.h"
#include "w95_lib/app/app_context.h"

void MainWindowClose() { plat::SendMessageA(gAppContext.mainWindow, MAIN_WINDOW_CLOSE_MESSAGE, 0, 0); }

void ReportFatalFileError() {
  // The window reads the name through lParam while this send waits, so the
  // text stays alive for the whole send.
  plat::SendMessageA(gAppContext.mainWindow, WM_USER_FATAL_FILE_ERROR, gAppContext.failingFileNumber,
                     reinterpret_cast<intptr_t>(gAppContext.failingFileName.c_str()));
}

void ReportFatalMessage() { plat::SendMessageA(gAppContext.mainWindow, WM_USER_FATAL_MESSAGE, 0, 0); }

void SuspendGameThread() { plat::SendMessageA(gAppContext.mainWindow, WM_USER_SUSPEND_GAME, 0, 0); }

void ResumeGameThread() { plat::SendMessageA(gAppContext.mainWindow, WM_USER_RESUME_GAME, 0, 0); }

std::string FatalFileErrorText(const AppContext& context) {
  // The number is shown as the window's "%d" shows it: a signed 32-bit value.
  std::string text = "File = '";
  text += context.failingFileName;
  text += "'\nFile No = ";
  text += std::to_string(static_cast<int32_t>(context.failingFileNumber));
  text += "\n\n";
  text += kFatalFileErrorText;
  return text;
}
