// Line texts: a text member read as a list of lines, numbered from 0. Lines
// are the pieces between runs of CR and LF bytes, so empty lines do not count:
// line N is the (N + 1)-th non-empty line. At most kMaxLines lines are kept;
// the text ends at its first NUL byte. The message lines of the game
// (gMessageLines, text_tables.h) and the menu texts of the network windows are
// line texts.
//
// A line number at or beyond the count names no line and reads as the empty
// text, so a missing text shows as nothing rather than failing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class LineText {
 public:
  static constexpr uint32_t kMaxLines = 300;

  // Frees what was held, then reads member `member` of the archive whole
  // (through the process-wide archive reader) and splits it. False, and no
  // lines, when the member cannot be read.
  bool LoadFromArchive(std::string_view archivePath, uint32_t member);
  // Frees what was held, then copies the bytes of `text` (up to its first
  // NUL) and splits them. False only when memory runs out.
  bool LoadText(std::string_view text);
  void Free();

  bool IsLoaded() const { return text_ != nullptr; }
  uint32_t Count() const { return count_; }
  // Line n, or the empty text when n is not below the count. Never null.
  const char* Line(uint32_t n) const;

 private:
  // Takes over a buffer of `length` bytes followed by a NUL and splits it in place.
  void Adopt(std::unique_ptr<uint8_t[]> text, size_t length);

  std::unique_ptr<uint8_t[]> text_;
  std::array<const char*, kMaxLines> lines_{};
  uint32_t count_ = 0;
};

// Writes line texts in the form LineText reads: each line followed by CR LF.
class LineTextWriter {
 public:
  // Adds a line. False, and nothing added, when the line is empty (it would
  // not count), holds a CR, LF or NUL byte, or kMaxLines lines were added.
  bool Line(std::string_view line);

  const std::string& Text() const { return text_; }
  uint32_t Count() const { return count_; }

 private:
  std::string text_;
  uint32_t count_ = 0;
};
