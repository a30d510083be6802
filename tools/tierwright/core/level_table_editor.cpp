#include "tools/tierwright/core/level_table_editor.h"

const std::array<const char*, LEVEL_TABLE_SHOWN_GROUPS> kLevelRowLabels = {
    "\xBF\xAC\xBB\xE7\xBC\xD3\xB5\xB5\xC1\xF5\xB0\xA1(%)",        // 연사속도증가(%)
    "\xBB\xE7\xC1\xA4\xB0\xC5\xB8\xAE\xC1\xF5\xB0\xA1(pixel)",    // 사정거리증가(pixel)
    "\xB8\xB6\xB9\xFD" "OP/Time\xC1\xF5\xB0\xA1(%)",              // 마법OP/Time증가(%)
    "\xB9\xCC\xBB\xE7\xBF\xEB",                                   // 미사용
    "\xB5\xB6\xBD\xC3\xB0\xA3\xC1\xF5\xB0\xA1(%)",                // 독시간증가(%)
    "Alaways Vanishing",
};

std::string LevelValueLabel(int k) {
  return std::string(kLevelRowLabels[k / LEVEL_TABLE_LEVELS]) + " " + std::to_string(k % LEVEL_TABLE_LEVELS + 1);
}

LevelTableTexts LevelTableEditor::FieldTexts() const {
  LevelTableTexts texts;
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) texts[k] = std::to_string(fields_[k]);
  return texts;
}

void LevelTableEditor::LevelTableShow(int n) {
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) fields_[k] = LevelTableShownValue(table_.rows[n], k);
}

std::optional<FieldRefusal> LevelTableEditor::LevelTableStore(int n, const LevelTableTexts& controls) {
  std::array<int32_t, LEVEL_TABLE_SHOWN_VALUES> read = fields_;
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) {
    if (auto refused = ExchangeInteger(kTierwrightFirstValueId + k, LevelValueLabel(k), controls[k], read[k])) {
      return refused;
    }
  }
  fields_ = read;
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) SetLevelTableShownValue(table_.rows[n], k, fields_[k]);
  return std::nullopt;
}

std::optional<FieldRefusal> LevelTableEditor::SelectRow(int n, const LevelTableTexts& controls) {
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
  if (outcome.done) LevelTableShow(currentRow_);
  return outcome;
}
