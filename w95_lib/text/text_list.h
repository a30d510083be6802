// A numbered text table: the texts of lines that give a number, "=" and a text
// in double quotes, looked up by number.
//
// Format (CP949 bytes, lines ending in CR LF or LF):
//   ; a line whose first token begins with ';' is a comment
//   12 = "text"      a decimal number, blank, "=", blank, then the text
//                    between the first and the last double quote of the rest
//                    of the line (the text may hold further double quotes)
// Every other line is ignored, and each line is read on its own: a line that
// holds a single word affects nothing but itself. Numbers need not be in
// order or contiguous; a number given twice keeps the text of its last line
// that has one. The count is the highest number + 1, and every number below
// it without a text reads as the empty text.
//
// Numbers are bounded: a number of kMaxItems or more, or a negative one,
// never enlarges the table. Its line is ignored when it holds no quoted text;
// with a quoted text the whole parse fails, as any text that cannot be stored
// does. So the table never holds more than kMaxItems items, however large the
// numbers in a text.
//
// Texts handed out stay valid until the list is cleared or reloaded, or the
// item is replaced.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "w95_lib/text/text_reader.h"

class TextList : public TextReader {
 public:
  static constexpr uint32_t kMaxItems = 100000;

  TextList();
  ~TextList() override;

  // Frees all items and releases the reader.
  void Clear();
  // Clear, read the file (below the game folder), parse; true on success.
  bool LoadFile(std::string_view fileName);
  // Clear, copy the NUL-terminated text, parse; true on success. An empty
  // text fails; a text without any numbered line gives a table of no items.
  bool LoadText(const char* text);
  // Builds the table from the text the reader holds, from its beginning, and
  // releases the reader. False (and an empty list) when no text is held, a
  // number is out of range as above, or memory runs out.
  bool Parse();

  // Item `number`; the empty text when the number is not below the count.
  // Never null.
  const char* GetItem(uint32_t number) const;
  // Replaces the item by a copy of `text` (nullptr empties it). False when
  // the number is not below the count or memory runs out.
  bool SetItem(uint32_t number, const char* text);
  uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }

 private:
  // Builds the items from `size` bytes of `text` (followed by a NUL, with
  // none among them); false when a number is out of range as above or memory
  // runs out, leaving the list as it was.
  bool Build(const char* text, size_t size);

  std::unique_ptr<char[]> texts_;                // the items' texts, one after the other
  std::vector<const char*> items_;               // each the empty text, in texts_, or in owned_
  std::vector<std::unique_ptr<char[]>> owned_;   // copies made by SetItem, by number
};
