// Line stepping for the tools' script files (pack lists, sprite scripts):
// a line ends at CR, LF or CR LF, and empty lines are passed over.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

struct ScriptLine {
  size_t start;  // first byte of the line
  size_t end;    // one past its last byte (its CR or LF, or the text's end)
};

inline bool IsScriptLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first non-empty line at or after `from`; nothing when the text is used up.
inline std::optional<ScriptLine> NextScriptLine(std::string_view text, size_t from) {
  while (from < text.size() && IsScriptLineEnd(text[from])) ++from;
  if (from >= text.size()) return std::nullopt;
  size_t end = from;
  while (end < text.size() && !IsScriptLineEnd(text[end])) ++end;
  return ScriptLine{from, end};
}
