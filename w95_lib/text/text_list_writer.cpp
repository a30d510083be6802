/*
 * Appends finished lines to one string, testing each text before the first append so that a
 * refused line leaves no partial output.
 */
#include "w95_lib/text/text_list_writer.h"

#include <cstring>

#include "w95_lib/text/text_list.h"

namespace {

// The explicit length 3 keeps the NUL in the searched set.
bool FitsOnOneLine(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos; }

}  // namespace

bool TextListWriter::Comment(std::string_view text) {
  if (!FitsOnOneLine(text)) return false;
  text_ += "; ";
  text_ += text;
  text_ += "\r\n";
  return true;
}

bool TextListWriter::Item(uint32_t number, std::string_view text) {
  if (number >= TextList::kMaxItems || !FitsOnOneLine(text)) return false;
  text_ += std::to_string(number);
  text_ += " = \"";
  text_ += text;
  text_ += "\"\r\n";
  return true;
}

std::string WriteTextList(const TextList& list) {
  TextListWriter writer;
  const uint32_t count = list.Count();
  for (uint32_t n = 0; n < count; ++n) {
    const char* item = list.GetItem(n);
    if (item[0] != '\0' || n + 1 == count) writer.Item(n, item);
  }
  return writer.Text();
}
