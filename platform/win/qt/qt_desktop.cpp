#include "platform/win/qt/qt_desktop.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/desktop.h"
#include "platform/win/qt/qt_backend.h"

namespace plat {

namespace {

std::string gProgramName;
std::string gStartMessages;

// While Qt starts: its warnings are kept (shown once it has started), and a
// fatal failure (no platform plugin could start, which is how a missing or
// unreachable display shows) ends the program with status 1 and a message
// that says so, instead of Qt's abort with its advice to reinstall.
void StartMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    gStartMessages += text.toStdString() + "\n";
    return;
  }
  const char* display = std::getenv("DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::fprintf(stderr, "%s: no display is available", gProgramName.c_str());
  if (platform && *platform) std::fprintf(stderr, " (QT_QPA_PLATFORM is \"%s\")", platform);
  else if (display && *display) std::fprintf(stderr, " (cannot open DISPLAY \"%s\")", display);
  else std::fprintf(stderr, " (DISPLAY is not set)");
  std::fprintf(stderr, ": the game needs an X11 or Wayland display\n");
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

int RunWithQtDesktop(int& argc, char** argv, const std::function<int()>& program) {
  const std::string path = argc > 0 && argv[0] ? argv[0] : "program";
  gProgramName = path.substr(path.find_last_of('/') + 1);
  const QtMessageHandler previous = qInstallMessageHandler(StartMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous);
  // What Qt warned of while it started, now that it has.
  if (!gStartMessages.empty()) std::fputs(gStartMessages.c_str(), stderr);
  // The program ends when its pump ends, not when Qt's windows close.
  app.setQuitOnLastWindowClosed(false);
  QtBackend backend;
  WindowSystemInit(backend);
  int result = program();
  WindowSystemShutdown();
  return result;
}

}  // namespace plat
