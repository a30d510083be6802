/*
 * Keeps a list of paths in step with the settings and, once attached, with a menu. Changes go
 * through Save, which rewrites the stored keys and then rebuilds the menu's actions.
 */
#include "platform/appkit/recent_file_list.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace plat::appkit {

namespace {
constexpr char kSection[] = "Recent File List";
}

RecentFileList::RecentFileList(QSettings& settings, int size, QObject* parent)
    : QObject(parent), settings_(settings), size_(size) {
  settings_.beginGroup(kSection);
  // Empty or absent keys are skipped, so File1 and File3 alone load as the first two entries.
  for (int i = 1; i <= size_; ++i) {
    const QString file = settings_.value(QStringLiteral("File%1").arg(i)).toString();
    if (!file.isEmpty()) files_.append(file);
  }
  settings_.endGroup();
}

void RecentFileList::Add(const QString& path) {
  files_.removeAll(path);
  files_.prepend(path);
  while (files_.size() > size_) files_.removeLast();
  Save();
}

void RecentFileList::Remove(const QString& path) {
  files_.removeAll(path);
  Save();
}

void RecentFileList::Save() {
  settings_.beginGroup(kSection);
  // Goes through size_ keys, not just the filled ones, so that a shortened list leaves no old
  // entry behind: with size 4 and three files, File4 is removed.
  for (int i = 1; i <= size_; ++i) {
    const QString key = QStringLiteral("File%1").arg(i);
    if (i <= files_.size()) {
      settings_.setValue(key, files_[i - 1]);
    } else {
      settings_.remove(key);
    }
  }
  settings_.endGroup();
  UpdateMenu();
}

void RecentFileList::AttachTo(QMenu* menu, QAction* before) {
  menu_ = menu;
  before_ = before;
  UpdateMenu();
}

void RecentFileList::UpdateMenu() {
  if (!menu_) return;
  for (QAction* action : actions_) {
    menu_->removeAction(action);
    delete action;
  }
  actions_.clear();
  for (int i = 0; i < files_.size(); ++i) {
    const QString path = files_[i];
    // The path goes in last, so a "%1" inside it is not taken for a place marker.
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), menu_);
    connect(action, &QAction::triggered, this, [this, path] { emit FileChosen(path); });
    menu_->insertAction(before_, action);
    actions_.append(action);
  }
}

}  // namespace plat::appkit
