// The computer players' counter table as text: one row a line of nine
// whole numbers (tribe, enemy type, then three pairs of an own unit type and
// a percent, -1 0 for none), with blank lines and lines starting with '#'
// left out. The build reads the committed table through this and refuses a
// wrong line, naming it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int AI_COUNTER_ANSWERS = 3;
inline constexpr int32_t AI_COUNTER_ENEMY_TYPES = 96;  // enemy types 0-95 have answers

struct AiCounterRow {
  int32_t tribe;
  int32_t enemyType;
  int32_t answers[AI_COUNTER_ANSWERS][2];  // type (-1 none), percent
};

// The rows of `text`; false with "LINE: reason" in `error` at the first
// wrong line: not nine numbers, a tribe outside 0-3, an enemy type outside
// 0-95, an answer type outside -1-169, a percent outside 0-1000, a none with
// a percent, or a tribe and enemy type given twice.
bool AiParseCounterTable(std::string_view text, std::vector<AiCounterRow>& rows, std::string& error);

// The rows of the table in `file`; false with "FILE: cannot be read",
// "FILE: the table is empty..." when it holds no rows, or "FILE:LINE: reason"
// in `error`.
bool AiReadCounterTable(const std::string& file, std::vector<AiCounterRow>& rows, std::string& error);
