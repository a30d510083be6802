// Window layouts of the network, lobby and replay windows: the rectangles of a
// window and of its controls, read from a text member of the UI archive
// ("Vk7_19.qvc", members 353-373), so that the windows can be laid out without
// changing the program.
//
// Layout text (CP949, NUL-terminated when read; lines end in CR LF or LF):
//   - tokens are separated by blanks, commas, tabs, CR and LF;
//   - a line whose first token is exactly ";" is a comment; a blank line
//     counts nothing;
//   - every other line is one record of four decimal integers: x, y, width,
//     height (plain decimal conversion: leading digits with an optional sign,
//     0 when there are none). Tokens after the fourth are ignored.
// Each line is read on its own: a record line with fewer than four numbers
// fails the whole parse rather than borrowing numbers from the lines after it.
// A member that cannot be read, or whose whole text is "NULL" in any letter
// case, defines no table.
//
// Record 0 is the window (its width and height size it; it is placed at the
// main window's position); records 1 and on are its controls in the order the
// window creates them. Every window makes its own table when it opens and
// discards it once it is built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/records/packed.h"

// One record: 16 bytes, four i32 (naturally aligned, so no packing is needed).
struct LayoutRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};
FEN_RECORD_SIZE(LayoutRect, 16);

class LayoutTable {
 public:
  LayoutTable() = default;
  ~LayoutTable() = default;
  LayoutTable(const LayoutTable&) = delete;
  LayoutTable& operator=(const LayoutTable&) = delete;

  // Reads member `member` of the archive as text (through a reader of its
  // own, so the process-wide reader is left alone) and parses it. True when a
  // table was built.
  bool LoadFromArchive(std::string_view archivePath, uint32_t member);
  // Parses a NUL-terminated layout text; "NULL" and the empty text build no
  // table. True when a table was built.
  bool LoadText(const char* text);
  // Frees the records; the count becomes 0.
  void Clear();

  // Record i, or nullptr when i lies outside 0 .. Count() - 1.
  const LayoutRect* GetRect(int32_t i) const;
  int32_t Count() const { return count_; }

 private:
  std::unique_ptr<LayoutRect[]> records_;
  int32_t count_ = 0;
};

// Writes layout texts in the form LayoutTable reads: comment lines "; text"
// and record lines "x, y, width, height", each ended by CR LF.
class LayoutTextWriter {
 public:
  // False, and nothing added, when the text holds a CR, LF or NUL byte.
  bool Comment(std::string_view text);
  void Record(const LayoutRect& rect);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};
