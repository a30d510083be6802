/*
 * Turns a layout text into an array of rectangles and writes such texts back. Loading from an
 * archive only fetches the member's text and hands it to LoadText, which gathers the records in a
 * vector and moves them into the table at the very end. Each load clears the table first, so a
 * failed one leaves it empty rather than with old or partial records.
 */
#include "multiplayer/skin/layout_table.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/text/line_scanner.h"
#include "w95_lib/text/text_chars.h"
#include "w95_lib/text/text_member.h"

namespace {

constexpr char kDelimiters[] = " ,\t\r\n";

// Plain decimal conversion: an optional sign and the leading digits, 0 when
// there are none; values beyond the i32 range are held at its ends.
int32_t ReadDecimal(const char* token) {
  constexpr int64_t kLimit = int64_t{1} << 31;
  const char* p = token;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  // Holding the value at 2^31 after each digit keeps the next multiplication far inside 64 bits,
  // however long the number is.
  for (; *p >= '0' && *p <= '9'; ++p) value = std::min(value * 10 + (*p - '0'), kLimit);
  // The negative end is one further out: "-2147483648" is kept whole, while "2147483648" becomes
  // 2147483647.
  return static_cast<int32_t>(negative ? -value : std::min(value, kLimit - 1));
}

}  // namespace

bool LayoutTable::LoadFromArchive(std::string_view archivePath, uint32_t member) {
  Clear();
  ArchiveReader reader;
  const std::unique_ptr<uint8_t[]> text = LoadTextMember(reader, archivePath, member);
  return text && LoadText(MemberText(text));
}

bool LayoutTable::LoadText(const char* text) {
  Clear();
  if (text == nullptr || text[0] == '\0' || text_chars::IsNullText(text)) return false;
  const size_t length = std::strlen(text);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
  if (!copy) return false;
  std::memcpy(copy.get(), text, length + 1);
  std::vector<LayoutRect> records;
  try {
    LineScanner lines(copy.get(), length, kDelimiters);
    while (lines.NextLine()) {
      const char* first = lines.NextToken();
      if (first == nullptr || std::strcmp(first, ";") == 0) continue;  // blank or comment
      // Braced initialisers are evaluated left to right, so the tokens land in the order x, y,
      // width, height.
      const char* fields[4] = {first, lines.NextToken(), lines.NextToken(), lines.NextToken()};
      if (fields[3] == nullptr) return false;  // a short record
      records.push_back({ReadDecimal(fields[0]), ReadDecimal(fields[1]), ReadDecimal(fields[2]),
                         ReadDecimal(fields[3])});
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (records.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  // A text of comments alone gives a zero-length array, which is not null: the load succeeds with
  // a count of 0.
  records_.reset(new (std::nothrow) LayoutRect[records.size()]);
  if (!records_) return false;
  std::copy(records.begin(), records.end(), records_.get());
  count_ = static_cast<int32_t>(records.size());
  return true;
}

void LayoutTable::Clear() {
  records_.reset();
  count_ = 0;
}

const LayoutRect* LayoutTable::GetRect(int32_t i) const {
  return i >= 0 && i < count_ ? &records_[static_cast<size_t>(i)] : nullptr;
}

bool LayoutTextWriter::Comment(std::string_view text) {
  // The explicit length 3 is needed to search for the NUL too; a plain literal would end before
  // it.
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos) return false;
  text_ += "; ";
  text_ += text;
  text_ += "\r\n";
  return true;
}

void LayoutTextWriter::Record(const LayoutRect& rect) {
  text_ += std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
           std::to_string(rect.height) + "\r\n";
}
