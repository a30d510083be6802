/*
 * Reads the counter table's text into checked rows. AiReadCounterTable loads the whole file and
 * hands it to AiParseCounterTable, which splits it into lines, has Numbers convert each one and
 * RowFault judge it against the rows already accepted. The first fault ends the work, and its
 * message gains the line number in the parser and the file name in the reader.
 */
#include "scripting/ai/counter_table/ai_counter_parse.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

constexpr int kNumbers = 2 + 2 * AI_COUNTER_ANSWERS;
constexpr int32_t kTribes = 4, kUnitTypes = 170, kMostPercent = 1000;

// The carriage return counts as blank because the file is read in binary mode, where Windows line
// ends keep it.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The whole numbers of a line; false at anything else.
bool Numbers(std::string_view line, std::vector<int32_t>& out) {
  out.clear();
  size_t at = 0;
  while (at < line.size()) {
    if (Blank(line[at])) {
      ++at;
      continue;
    }
    int32_t value = 0;
    const auto [end, fault] = std::from_chars(line.data() + at, line.data() + line.size(), value);
    // A number must end at a blank or at the line's end, so "12x" is refused, as is a value too
    // large for 32 bits. from_chars accepts a minus sign but no leading plus.
    if (fault != std::errc() || (end != line.data() + line.size() && !Blank(*end))) return false;
    out.push_back(value);
    at = static_cast<size_t>(end - line.data());
  }
  return true;
}

// Why the row is wrong, or null.
const char* RowFault(const AiCounterRow& row, const std::vector<AiCounterRow>& earlier) {
  if (row.tribe < 0 || row.tribe >= kTribes) return "the tribe is not 0-3";
  if (row.enemyType < 0 || row.enemyType >= AI_COUNTER_ENEMY_TYPES) return "the enemy type is not 0-95";
  for (const auto& [type, percent] : row.answers) {
    if (type < -1 || type >= kUnitTypes) return "an answer's type is not -1-169";
    if (percent < 0 || percent > kMostPercent) return "an answer's percent is not 0-1000";
    if (type == -1 && percent != 0) return "an answer of none (-1) has a percent";
  }
  // Compares with earlier rows only, so the later of two duplicates is the line reported.
  for (const AiCounterRow& e : earlier)
    if (e.tribe == row.tribe && e.enemyType == row.enemyType) return "the tribe's answers to this enemy type are given twice";
  return nullptr;
}

}  // namespace

bool AiParseCounterTable(std::string_view text, std::vector<AiCounterRow>& rows, std::string& error) {
  rows.clear();
  std::vector<int32_t> n;
  int number = 0;
  while (!text.empty()) {
    const size_t cut = text.find('\n');
    const std::string_view line = text.substr(0, cut);
    // A last line without a newline is still handled: the cut is npos, the line takes all that
    // remains and the text becomes empty.
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    // Counts blank and comment lines too, so the number in an error matches the line in the file.
    ++number;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    const char* fault = nullptr;
    AiCounterRow row{};
    if (!Numbers(line, n) || n.size() != kNumbers) {
      fault = "a row is nine whole numbers: tribe, enemy type, then three answers of type and percent";
    } else {
      row.tribe = n[0];
      row.enemyType = n[1];
      for (int a = 0; a < AI_COUNTER_ANSWERS; ++a) {
        row.answers[a][0] = n[2 + 2 * a];
        row.answers[a][1] = n[3 + 2 * a];
      }
      fault = RowFault(row, rows);
    }
    if (fault) {
      error = std::to_string(number) + ": " + fault;
      return false;
    }
    // Rows accepted before a fault stay in `rows` when false is returned, so callers must go by
    // the result.
    rows.push_back(row);
  }
  return true;
}

bool AiReadCounterTable(const std::string& file, std::vector<AiCounterRow>& rows, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (!AiParseCounterTable(text.str(), rows, error)) {
    // The parser's text already starts with the line number, which makes "FILE:LINE: reason".
    error = file + ":" + error;
    return false;
  }
  if (rows.empty()) {
    // A table without rows would leave every computer player without answers.
    error = file + ": the table is empty: it holds no rows";
    return false;
  }
  return true;
}
