/*
 * Turns a path into a current folder and a bare CP949 name for the core; a name without a CP949
 * form fails before the folder changes.
 */
#include "tools/framewright/app/framewright_doc.h"

#include <QFileInfo>

#include "platform/appkit/qt_text.h"
#include "w95_lib/services/game_folder.h"

bool CFramewrightDoc::OnOpenDocument(const QString& path) {
  const QFileInfo file(path);
  const std::optional<std::string> name = plat::appkit::NameToCp949(file.fileName());
  if (!name) return false;
  SetGameFolder(file.absolutePath().toStdString());
  if (!doc_.OnOpenDocument(*name) || !doc_.Loaded()) return false;
  SetFilePath(file.absoluteFilePath());
  return true;
}
