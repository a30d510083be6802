// The line cursor and token helpers of the tools' script files (pack lists,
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

// Steps through the non-empty lines of a script's text and knows the number
// each has in the file (counting empty lines too), for messages. The text
// must stay in place while the cursor walks it.
class ScriptLineCursor {
 public:
  // The first non-empty line of `text` becomes current.
  void Start(std::string_view text) {
    text_ = text;
    fileLine_ = 1;
    line_ = ScriptLine{0, 0};
    Seek(0);
  }
  // Moves to the next non-empty line; none is current at the end.
  void Advance() {
    if (current_) Seek(line_.end);
  }
  bool HasLine() const { return current_; }
  std::string_view Line() const { return text_.substr(line_.start, line_.end - line_.start); }
  // The current line's number in the file, from 1.
  int FileLine() const { return fileLine_; }

 private:
  void Seek(size_t from) {
    const std::optional<ScriptLine> next = NextScriptLine(text_, from);
    current_ = next.has_value();
    if (!next) return;
    // CR LF is one line end; a CR or an LF alone is one too.
    for (size_t i = from; i < next->start; ++i) {
      if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++fileLine_;
    }
    line_ = *next;
  }

  std::string_view text_;
  ScriptLine line_{0, 0};
  int fileLine_ = 1;
  bool current_ = false;
};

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
