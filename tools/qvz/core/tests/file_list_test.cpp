/*
 * Checks how the list of rows is sorted, moved and deleted from. Make builds a list from texts and
 * gives each row a status derived from its text, so a test can tell whether a row moved as a
 * whole; Texts reads the order back. Sort and move cases run from tables, each on a fresh list.
 */
#include "tools/qvz/core/file_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

FileList Make(const std::vector<std::string>& texts) {
  FileList list;
  for (const std::string& t : texts) {
    const size_t row = list.AppendFile(t);
    list[row].status = "st:" + t;
  }
  return list;
}

std::vector<std::string> Texts(const FileList& list) {
  std::vector<std::string> out;
  for (const FileRow& row : list.rows()) out.push_back(row.text);
  return out;
}

struct SortCase {
  std::vector<std::string> rows;
  bool ascending;
  std::vector<std::string> sorted;
};

// Bytes compare as unsigned: 0xB0 is 176 and comes after z at 122, while as a signed char it would
// be -80 and come first. Equal texts also have equal statuses here, so the order among duplicates
// is left open.
TEST(FileListTest, SortsByBytes) {
  const SortCase cases[] = {
      // Paths that differ in a last letter b, A, a: capitals first.
      {{"C:\\x\\b", "C:\\x\\A", "C:\\x\\a"}, true, {"C:\\x\\A", "C:\\x\\a", "C:\\x\\b"}},
      {{"C:\\x\\A", "C:\\x\\a", "C:\\x\\b"}, false, {"C:\\x\\b", "C:\\x\\a", "C:\\x\\A"}},
      {{}, true, {}},
      {{"one"}, false, {"one"}},
      {{"b", "a", "b", "a", "c"}, true, {"a", "a", "b", "b", "c"}},
      // Hangul (lead bytes from 0xB0) after every ASCII text.
      {{"\xB0\xA1.bin", "z.bin", "A.bin"}, true, {"A.bin", "z.bin", "\xB0\xA1.bin"}},
      {{"e", "d", "c", "b", "a", "f", "g"}, true, {"a", "b", "c", "d", "e", "f", "g"}},
      {{"a", "b", "c", "d", "e", "f", "g"}, false, {"g", "f", "e", "d", "c", "b", "a"}},
  };
  for (const SortCase& c : cases) {
    FileList list = Make(c.rows);
    list.Sort(c.ascending);
    EXPECT_EQ(Texts(list), c.sorted);
    // Rows move whole.
    for (const FileRow& row : list.rows()) EXPECT_EQ(row.status, "st:" + row.text);
  }
}

struct MoveCase {
  const char* what;
  bool up;
  std::vector<size_t> selected;
  std::vector<std::string> after;
  std::vector<size_t> selectedAfter;
};

// Selected rows move one place and keep their order: b and c moved down past d give a, d, b, c.
// The returned indices follow the rows, so the same selection can be moved again.
TEST(FileListTest, MovesSelectedRows) {
  const MoveCase cases[] = {
      {"first row up: nothing", true, {0}, {"a", "b", "c", "d"}, {0}},
      {"last row down: nothing", false, {3}, {"a", "b", "c", "d"}, {3}},
      {"one row up", true, {2}, {"a", "c", "b", "d"}, {1}},
      {"one row down", false, {1}, {"a", "c", "b", "d"}, {2}},
      {"two rows up together", true, {1, 2}, {"b", "c", "a", "d"}, {0, 1}},
      {"two rows down together", false, {1, 2}, {"a", "d", "b", "c"}, {2, 3}},
      {"a selected first row stops the rest", true, {0, 2}, {"a", "b", "c", "d"}, {0, 2}},
      {"a selected last row stops the rest", false, {1, 3}, {"a", "b", "c", "d"}, {1, 3}},
  };
  for (const MoveCase& c : cases) {
    FileList list = Make({"a", "b", "c", "d"});
    const std::vector<size_t> selected = c.up ? list.MoveUp(c.selected) : list.MoveDown(c.selected);
    EXPECT_EQ(Texts(list), c.after) << c.what;
    EXPECT_EQ(selected, c.selectedAfter) << c.what;
  }
  // The row that is passed keeps only its text; the moved row keeps both.
  FileList list = Make({"a", "b", "c"});
  list.MoveUp({2});
  EXPECT_EQ(list[1].status, "st:c");
  EXPECT_EQ(list[2].status, "");
}

TEST(FileListTest, DeletesSelectedRowsAndKnowsFileRows) {
  FileList list = Make({"a", "b", "c", "d", "e"});
  list.AppendNote("-----", "");
  // Indices may be unsorted, repeated or past the end, and all refer to the list before the call:
  // a and d go, 9 is ignored. The note then sits at index 3 and is no file row.
  list.Delete({3, 0, 3, 9});
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "c", "e", "-----"}));
  EXPECT_EQ(list.FileRows(), (std::vector<size_t>{0, 1, 2}));
}

}  // namespace
