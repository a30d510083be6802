#include "w95_lib/text/line_scanner.h"

#include <cstring>

#include "w95_lib/text/text_chars.h"

LineScanner::LineScanner(char* text, size_t length, std::string_view delimiters)
    : next_(text), end_(text + length) {
  for (int b = 0; b < 256; ++b) {
    if (text_chars::IsLeadByte(static_cast<uint8_t>(b))) kind_[b] = kLead;
  }
  for (char c : delimiters) {
    if (kind_[static_cast<unsigned char>(c)] == kPlain) kind_[static_cast<unsigned char>(c)] = kDelimiter;
  }
}

bool LineScanner::NextLine() {
  if (next_ >= end_) return false;
  char* start = next_;
  char* lf = static_cast<char*>(std::memchr(start, '\n', static_cast<size_t>(end_ - start)));
  lineEnd_ = lf != nullptr ? lf : end_;
  next_ = lf != nullptr ? lf + 1 : end_;
  if (lineEnd_ > start && lineEnd_[-1] == '\r') --lineEnd_;
  *lineEnd_ = '\0';  // the CR or LF, or the NUL that ends the text
  cursor_ = start;
  return true;
}

const char* LineScanner::NextToken() {
  while (cursor_ < lineEnd_ && Kind(*cursor_) == kDelimiter) ++cursor_;
  if (cursor_ >= lineEnd_) return nullptr;
  char* token = cursor_;
  while (cursor_ < lineEnd_) {
    const uint8_t kind = Kind(*cursor_);
    if (kind == kDelimiter) {
      *cursor_++ = '\0';
      return token;
    }
    // A lead byte takes its trail byte along, whatever that looks like.
    cursor_ += kind == kLead ? text_chars::CharLength(cursor_, lineEnd_) : 1;
  }
  return token;  // ended by the line end, already a NUL
}

std::span<char> LineScanner::Rest() {
  char* rest = cursor_;
  cursor_ = lineEnd_;
  return {rest, lineEnd_};
}
