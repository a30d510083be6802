// Line stepping and token helpers for the tools' script files (pack lists,
// sprite scripts): a line ends at CR, LF or CR LF, and empty lines are passed
// over; tokens are separated by blanks, commas and tabs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

inline bool IsScriptSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// `text` with its ASCII capitals made small, for comparing commands,
// switches and extensions, which are plain ASCII; other bytes stay as they are.
inline std::string ScriptLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}
