// qvz, the archive packer. "qvz list.qvl" runs a pack list and ends; with no
// arguments, or with an archive or bundle, it opens its window.
#include <QApplication>

#include "tools/qvz/app/qvz_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("qvz"));
  QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
  CQvzApp qvz;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  if (!qvz.InitInstance(arguments)) return 1;
  return QApplication::exec();
}
