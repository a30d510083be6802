// What tierwright's dialog does, without the window: the level table, the
// row shown, the 60 integer fields of the shown row, and moving values
// between the table, the fields and the edit controls' texts (controls
// 1001-1060, value k in control 1001 + k). The window shows the texts and
// the messages; tests drive this directly.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/common/dialog_fields.h"
#include "tools/common/table_file_messages.h"
#include "world/records/level_table.h"

inline constexpr int kTierwrightListId = 1000;
inline constexpr int kTierwrightFirstValueId = 1001;
inline constexpr int kTierwrightSaveId = 1061;
inline constexpr int kTierwrightLoadId = 1062;

using LevelTableTexts = std::array<std::string, LEVEL_TABLE_SHOWN_VALUES>;

// The six row labels (UTF-8, as the window shows them) and the label of
// value k for messages ("<row> <level>", CP949).
extern const std::array<const char*, LEVEL_TABLE_SHOWN_GROUPS> kLevelRowLabels;
std::string LevelValueLabel(int k);

class LevelTableEditor {
 public:
  const LevelTable& Table() const { return table_; }
  LevelTable& Table() { return table_; }
  int CurrentRow() const { return currentRow_; }
  // The fields as the controls show them (decimal, no blanks); the texts
  // change with the fields.
  const LevelTableTexts& FieldTexts() const { return texts_; }

  // Row n into the fields.
  void LevelTableShow(int n);
  // The controls' texts into the fields and into row n; values 60-79 of the
  // row stay. A text that is no integer is refused (its control named) and
  // nothing is stored.
  std::optional<FieldRefusal> LevelTableStore(int n, const LevelTableTexts& controls);
  // Choosing entry n of the list: the shown row is stored first; when that
  // is refused the shown row stays current.
  std::optional<FieldRefusal> SelectRow(int n, const LevelTableTexts& controls);

  // Writes the table to the file `name` (CP949, below `base`) at once, the
  // old file left whole when that fails. The caller stores the shown row
  // first.
  TableFileOutcome SaveTo(const std::filesystem::path& base, std::string_view name) const;
  // Reads the file over the table after checking its size, then shows the
  // current row.
  TableFileOutcome LoadFrom(const std::filesystem::path& base, std::string_view name);

 private:
  LevelTable table_{};
  int currentRow_ = 0;
  std::array<int32_t, LEVEL_TABLE_SHOWN_VALUES> fields_{};
  LevelTableTexts texts_ = ZeroTexts();

  static LevelTableTexts ZeroTexts() {
    LevelTableTexts texts;
    texts.fill("0");
    return texts;
  }
};
