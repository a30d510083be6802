/*
 * Asks the user for a folder through a Qt file dialog and hands back the path as text.
 * GetDirectory calls Browse, which takes its settings from InitBrowseInfo, lets Prepared adjust
 * the finished dialog and then runs it. ChooseFolder wraps this chain in a replaceable function.
 */
#include "tools/rostermill/app/folder_browser.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include "tools/rostermill/core/folder_status.h"

QString FolderBrowser::GetDirectory(QWidget* parent, const QString& title) {
  QString result;
  if (!Browse(result, parent, title)) return QString();
  return result;
}

void FolderBrowser::InitBrowseInfo(BrowseInfo& info, QWidget* parent, const QString& title) {
  info = BrowseInfo{};
  info.owner = parent;
  info.title = title.isEmpty() ? QStringLiteral("Select a Directory") : title;
}

void FolderBrowser::Prepared(QFileDialog&, QLabel&) {}

bool FolderBrowser::Browse(QString& result, QWidget* parent, const QString& title) {
  BrowseInfo info;
  InitBrowseInfo(info, parent, title);
  QFileDialog dialog(info.owner, info.title, info.root);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, info.foldersOnly);
  // Our own dialog, so that it can carry the status line.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  auto* status = new QLabel(&dialog);
  status->setObjectName(QStringLiteral("folderStatus"));
  // rowCount() is one past the last used row: with rows 0 to 2 taken, the label goes into row 3
  // across all columns.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()); grid && info.statusLine) {
    grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
  }
  // An empty path keeps the last status text.
  auto show = [status](const QString& path) {
    if (path.isEmpty()) return;
    status->setText(QString::fromStdString(FolderBrowserStatusText(path.toStdString())));
  };
  QObject::connect(&dialog, &QFileDialog::currentChanged, status, show);
  QObject::connect(&dialog, &QFileDialog::directoryEntered, status, show);
  Prepared(dialog, *status);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  result = chosen.front();
  return true;
}

// The function is static and returned by reference, so assigning to the result changes the chooser
// for later callers too.
std::function<QString(QWidget*, const QString&)>& ChooseFolder() {
  static std::function<QString(QWidget*, const QString&)> choose = [](QWidget* parent, const QString& title) {
    return FolderBrowser().GetDirectory(parent, title);
  };
  return choose;
}
