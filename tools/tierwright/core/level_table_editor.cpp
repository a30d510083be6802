/*
 * Keeps three forms of the shown row in step: the table's numbers, the integer fields and their
 * decimal texts. Showing copies a row into fields and texts; storing reads the edited texts back
 * and writes the row. Changing rows stores before it shows, and a load shows again.
 */
#include "tools/tierwright/core/level_table_editor.h"

#include <charconv>

#include "platform/cp949/cp949.h"

const std::array<const char*, LEVEL_TABLE_SHOWN_GROUPS> kLevelRowLabels = {
    "연사속도증가(%)", "사정거리증가(pixel)", "마법OP/Time증가(%)", "미사용", "독시간증가(%)", "Alaways Vanishing",
};

// Value 25 gives row label 25 / 10 = 2 and level 25 % 10 + 1 = 6.
std::string LevelValueLabel(int k) {
  return plat::cp949::FromUtf8(kLevelRowLabels[k / LEVEL_TABLE_LEVELS]) + " " +
         std::to_string(k % LEVEL_TABLE_LEVELS + 1);
}

namespace {

// The decimal text of a value, as the fields show it.
void ShowValue(std::string& text, int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so the conversion always fits. No
  // terminator is written, hence the end pointer.
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  text.assign(digits, end.ptr);
}

}  // namespace

void LevelTableEditor::LevelTableShow(int n) {
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) {
    fields_[k] = LevelTableShownValue(table_.rows[n], k);
    ShowValue(texts_[k], fields_[k]);
  }
}

std::optional<FieldRefusal> LevelTableEditor::LevelTableStore(int n, const LevelTableTexts& controls) {
  // A control still holding the text its field shows holds the field's
  // value: only edited texts are read.
  std::array<int32_t, LEVEL_TABLE_SHOWN_VALUES> read = fields_;
  std::array<bool, LEVEL_TABLE_SHOWN_VALUES> edited{};
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) {
    if (controls[k] == texts_[k]) continue;
    const std::optional<int32_t> value = ReadDialogInteger(controls[k]);
    if (!value) return IntegerRefusal(kTierwrightFirstValueId + k, LevelValueLabel(k));
    read[k] = *value;
    edited[k] = true;
  }
  // Reached only when every edited text was read, so a refusal leaves fields, texts and table as
  // they were.
  fields_ = read;
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) {
    // Typed forms become plain decimals: "007" turns into "7".
    if (edited[k]) ShowValue(texts_[k], fields_[k]);
  }
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) SetLevelTableShownValue(table_.rows[n], k, fields_[k]);
  return std::nullopt;
}

std::optional<FieldRefusal> LevelTableEditor::SelectRow(int n, const LevelTableTexts& controls) {
  // Must run before currentRow_ changes, or the old row's values would land in the new row.
  if (auto refused = LevelTableStore(currentRow_, controls)) return refused;
  currentRow_ = n;
  LevelTableShow(currentRow_);
  return std::nullopt;
}

TableFileOutcome LevelTableEditor::SaveTo(const std::filesystem::path& base, std::string_view name) const {
  return SaveTableFile(base, name, WriteLevelTableFile(table_));
}

TableFileOutcome LevelTableEditor::LoadFrom(const std::filesystem::path& base, std::string_view name) {
  const TableFileOutcome outcome = LoadTableFile(base, name, sizeof(LevelTableRow), LEVEL_TABLE_ROWS, "row",
                                                 [this](std::string_view bytes) {
                                                   return ReadLevelTableFile(bytes, table_);
                                                 });
  // Without this the fields would keep the old values, and the next store would write them over
  // the loaded row.
  if (outcome.done) LevelTableShow(currentRow_);
  return outcome;
}
