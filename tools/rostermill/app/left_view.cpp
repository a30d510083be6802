/*
 * Turns the category file's records into tree items and maps between the two in both directions.
 * An item stores its record's index, and items_ holds the item of each record at that same index.
 */
#include "tools/rostermill/app/left_view.h"

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"

CLeftView::CLeftView(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setObjectName(QStringLiteral("leftView"));
}

void CLeftView::LeftMenuLoad(const std::string& path) {
  clear();
  // clear() deletes the items, so these pointers must go too, even if the load then fails.
  items_.clear();
  std::string error;
  if (!::LeftMenuLoad(path, records_, error)) {
    plat::appkit::Prompts().Message(this, QString::fromStdString(error));
    return;
  }
  items_.assign(records_.size(), nullptr);
  LeftMenuBuildTree(records_, 0, 0, [this](int64_t parent, size_t index) {
    auto* item = parent == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(items_[static_cast<size_t>(parent - 1)]);
    item->setText(0, plat::appkit::FromCp949(records_[index].text));
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(index));
    items_[index] = item;
    // The handle is the index plus one because 0 means no parent: record 4 answers 5, and its
    // children look up items_[4].
    return static_cast<int64_t>(index + 1);
  });
  if (topLevelItemCount() > 0) topLevelItem(0)->setExpanded(true);
}

const LeftMenuItem* CLeftView::RecordOf(QTreeWidgetItem* item) const {
  if (item == nullptr) return nullptr;
  const size_t index = item->data(0, Qt::UserRole).toULongLong();
  return index < records_.size() ? &records_[index] : nullptr;
}

QTreeWidgetItem* CLeftView::ItemOf(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
