#include "platform/win/qt/qt_desktop.h"

#include <QApplication>

#include "platform/win/desktop.h"
#include "platform/win/qt/qt_backend.h"

namespace plat {

int RunWithQtDesktop(int& argc, char** argv, const std::function<int()>& program) {
  QApplication app(argc, argv);
  // The program ends when its pump ends, not when Qt's windows close.
  app.setQuitOnLastWindowClosed(false);
  QtBackend backend;
  WindowSystemInit(backend);
  int result = program();
  WindowSystemShutdown();
  return result;
}

}  // namespace plat
