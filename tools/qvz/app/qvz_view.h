// The packer's list view: the file list in report form, column 0 "File
// list.." (a path or a listing line) and column 1 "Work View" (the row's
// status). It shows the document's rows and hands the selection to the
// commands; the rows themselves live in the document.
#pragma once

#include <QTreeWidget>

#include <vector>

class FileList;

class CQvzView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit CQvzView(QWidget* parent = nullptr);

  // Shows the rows as they are now.
  void Sync(const FileList& rows);
  // Shows one row's new text and status at once, scrolled into view.
  void ShowRow(const FileList& rows, size_t row);

  std::vector<size_t> SelectedRows() const;
  void SelectRows(const std::vector<size_t>& rows);

 signals:
  // A column header was clicked.
  void HeaderClicked();
};
