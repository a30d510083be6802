/*
 * Keeps the rows in a vector where a row's index is its only handle, so moving, deleting or
 * sorting makes indexes held elsewhere stale. The two moves therefore return the selection's new
 * positions in ascending order.
 */
#include "tools/qvz/core/file_list.h"

#include <algorithm>
#include <utility>

size_t FileList::AppendFile(std::string text, int line) {
  rows_.push_back({std::move(text), {}, true, line});
  return rows_.size() - 1;
}

size_t FileList::AppendNote(std::string text, std::string status, int line) {
  rows_.push_back({std::move(text), std::move(status), false, line});
  return rows_.size() - 1;
}

std::vector<size_t> FileList::FileRows() const {
  std::vector<size_t> files;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].isFile) files.push_back(i);
  }
  return files;
}

std::vector<size_t> FileList::MoveUp(const std::vector<size_t>& selected) {
  std::vector<size_t> after = selected;
  std::sort(after.begin(), after.end());
  // Lowest first lets neighbours move as a group: with A B C and {1,2} selected, A drops below B,
  // then below C, giving B C A and {0,1}. A selected row 0 stops the whole move, so {0,2} changes
  // nothing.
  for (size_t& r : after) {
    if (r == 0 || r >= rows_.size()) break;
    // The row above is taken out and put back below the selected one.
    FileRow passed = std::move(rows_[r - 1]);
    // Only the passed row loses its status; the selected one keeps its own.
    passed.status.clear();
    rows_.erase(rows_.begin() + static_cast<long>(r - 1));
    rows_.insert(rows_.begin() + static_cast<long>(r), std::move(passed));
    --r;
  }
  return after;
}

std::vector<size_t> FileList::MoveDown(const std::vector<size_t>& selected) {
  std::vector<size_t> after = selected;
  std::sort(after.begin(), after.end());
  // Highest first, the mirror of MoveUp: A B C with {0,1} selected becomes C A B and {1,2}. A
  // selected last row stops the move.
  for (auto it = after.rbegin(); it != after.rend(); ++it) {
    size_t& r = *it;
    if (r + 1 >= rows_.size()) break;
    FileRow passed = std::move(rows_[r + 1]);
    passed.status.clear();
    rows_.erase(rows_.begin() + static_cast<long>(r + 1));
    rows_.insert(rows_.begin() + static_cast<long>(r), std::move(passed));
    ++r;
  }
  return after;
}

void FileList::Delete(const std::vector<size_t>& selected) {
  std::vector<size_t> doomed = selected;
  std::sort(doomed.begin(), doomed.end());
  doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
  // Erasing from the back keeps the smaller indexes valid. Duplicates are dropped above, since a
  // repeated index would also erase the row that slid into its place.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    if (*it < rows_.size()) rows_.erase(rows_.begin() + static_cast<long>(*it));
  }
}

void FileList::Sort(bool ascending) {
  // An empty list must not get through, as the pivot is read before any bounds test.
  if (rows_.size() > 1) SortRange(0, static_cast<int>(rows_.size()) - 1, ascending);
}

// A quicksort on the middle row's text. std::string compares its bytes as
// unsigned values, which orders CP949 texts as their byte codes.
void FileList::SortRange(int lo, int hi, bool ascending) {
  const auto before = [ascending](const std::string& a, const std::string& b) {
    return ascending ? a < b : b < a;
  };
  // The pivot is a copy because the swaps below may move its row.
  const std::string pivot = rows_[static_cast<size_t>((lo + hi) / 2)].text;
  int i = lo;
  int j = hi;
  do {
    while (i < hi && before(rows_[static_cast<size_t>(i)].text, pivot)) ++i;
    while (lo < j && before(pivot, rows_[static_cast<size_t>(j)].text)) --j;
    if (i <= j) {
      if (rows_[static_cast<size_t>(i)].text != rows_[static_cast<size_t>(j)].text) {
        std::swap(rows_[static_cast<size_t>(i)], rows_[static_cast<size_t>(j)]);
      }
      // Stepping past equal texts too guarantees progress, so both remaining ranges are shorter
      // than this one.
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) SortRange(lo, j, ascending);
  if (i < hi) SortRange(i, hi, ascending);
}
