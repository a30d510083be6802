// The recent-file list of a tool's File menu: the last few files opened or
// saved, newest first, kept in the tool's settings between runs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QSettings;

namespace plat::appkit {

class RecentFileList : public QObject {
  Q_OBJECT

 public:
  // Reads the list from `settings` (section "Recent File List", keys File1
  // to FileN); the list keeps at most `size` entries.
  RecentFileList(QSettings& settings, int size, QObject* parent = nullptr);

  const QStringList& Files() const { return files_; }
  // Puts `path` first (moving it up when it is already listed) and saves.
  void Add(const QString& path);
  // Drops `path` (a file that could not be opened again) and saves.
  void Remove(const QString& path);

  // Keeps one action per entry in `menu`, in front of `before` (the menu's
  // entries after the list), numbered "&1 path" ... The actions follow the
  // list from now on.
  void AttachTo(QMenu* menu, QAction* before);

 signals:
  // An entry of the menu was chosen.
  void FileChosen(const QString& path);

 private:
  void Save();
  void UpdateMenu();

  QSettings& settings_;
  int size_;
  QStringList files_;
  QMenu* menu_ = nullptr;
  QAction* before_ = nullptr;
  QList<QAction*> actions_;
};

}  // namespace plat::appkit
