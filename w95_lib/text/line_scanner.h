// Walks a writable text one line at a time and splits each line into tokens,
// cutting them in place with NUL bytes. The table parsers use it so that every
// line is read on its own: a line with too few tokens never reaches into the
// line after it.
//
// A line ends at a line feed; a carriage return just before the line feed
// belongs to the line end, so CR LF and lone LF lines read alike. The text ends
// after `length` bytes. Delimiters are
// ASCII bytes; a double-byte CP949 character is never split and never taken
// for a delimiter (text_chars.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class LineScanner {
 public:
  // `text` holds `length` bytes followed by a NUL (a NUL among them ends the
  // line it is in as a C text, nothing more).
  LineScanner(char* text, size_t length, std::string_view delimiters);

  // Moves to the next line; false when the text is exhausted.
  bool NextLine();
  // The next token of the current line, NUL-terminated in place; nullptr when
  // the line holds no further token.
  const char* NextToken();
  // What follows the last token taken and the delimiter that ended it, up to
  // the line end (the whole line when no token was taken), NUL-terminated in
  // place; possibly empty. The line holds no further token afterwards.
  std::span<char> Rest();

 private:
  enum : uint8_t { kPlain, kDelimiter, kLead };
  uint8_t Kind(char c) const { return kind_[static_cast<unsigned char>(c)]; }

  std::array<uint8_t, 256> kind_{};  // what each byte is
  char* next_;     // start of the next line
  char* end_;      // end of the text
  char* lineEnd_ = nullptr;  // the current line's end (its CR or LF, or the text's end)
  char* cursor_ = nullptr;   // where the next token search starts
};
