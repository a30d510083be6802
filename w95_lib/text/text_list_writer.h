// Writes numbered text tables in the form TextList reads (text_list.h): item
// lines `N = "text"` and comment lines `; text`, each ended by CR LF. The
// tests and the content build write their tables through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TextList;

class TextListWriter {
 public:
  // Adds "; text". False, and nothing added, when the text holds a CR, LF or
  // NUL byte.
  bool Comment(std::string_view text);
  // Adds `number = "text"`. False, and nothing added, when the number is not
  // below TextList::kMaxItems or the text holds a CR, LF or NUL byte.
  bool Item(uint32_t number, std::string_view text);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The text of a whole list: every item that holds a text, and the last item
// even when empty so that the count survives, in number order.
std::string WriteTextList(const TextList& list);
