// The category tree of the editor's left pane, read from the category file.
#pragma once

#include <QTreeWidget>

#include <functional>
#include <vector>

#include "tools/rostermill/core/left_menu.h"

class CLeftView : public QTreeWidget {
 public:
  explicit CLeftView(QWidget* parent = nullptr);
  // Reads the category file and builds the tree; a failure is shown in a
  // message box and leaves the tree empty.
  void LeftMenuLoad(const std::string& path);
  const std::vector<LeftMenuItem>& Records() const { return records_; }
  // The record an item carries.
  const LeftMenuItem* RecordOf(QTreeWidgetItem* item) const;
  // The tree item of record `index`.
  QTreeWidgetItem* ItemOf(size_t index) const;

 private:
  std::vector<LeftMenuItem> records_;
  std::vector<QTreeWidgetItem*> items_;
};
