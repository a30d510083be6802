// The packer's file list: rows of two columns, a text (a file path or a line
// the packer wrote) and a status. Rows that name files are the ones the pack
// commands pack; the lines the packer writes itself (listings, totals, script
// messages and errors) are notes, shown like any row but never packed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct FileRow {
  std::string text;    // column 0, CP949
  std::string status;  // column 1, CP949
  bool isFile = true;  // false for the packer's own lines
  int line = 0;        // the pack list's line the row came from; 0 for none
};

class FileList {
 public:
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const FileRow& operator[](size_t i) const { return rows_[i]; }
  FileRow& operator[](size_t i) { return rows_[i]; }
  const std::vector<FileRow>& rows() const { return rows_; }

  void Clear() { rows_.clear(); }
  // Each returns the new row's index.
  size_t AppendFile(std::string text, int line = 0);
  size_t AppendNote(std::string text, std::string status = {}, int line = 0);

  // The indexes of the rows that name files, in list order.
  std::vector<size_t> FileRows() const;

  // Moves each selected row (indexes in ascending order) up by one: the row
  // above it moves below it, keeping only its text. Stops at a selected first
  // row. Returns the selection afterwards.
  std::vector<size_t> MoveUp(const std::vector<size_t>& selected);
  // The same downwards, from the last selected row to the first; stops at a
  // selected last row.
  std::vector<size_t> MoveDown(const std::vector<size_t>& selected);
  // Removes the selected rows.
  void Delete(const std::vector<size_t>& selected);

  // Sorts all rows by their text, compared byte by byte (so capitals come
  // before small letters), ascending or descending. Rows move whole; rows of
  // equal text are never swapped with each other.
  void Sort(bool ascending);

 private:
  void SortRange(int lo, int hi, bool ascending);

  std::vector<FileRow> rows_;
};
