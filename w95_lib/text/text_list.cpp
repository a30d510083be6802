#include "w95_lib/text/text_list.h"

#include <cstring>
#include <span>
#include <new>

#include "w95_lib/text/line_scanner.h"

namespace {

const char kEmptyItem[] = "";
constexpr char kDelimiters[] = " \t\r\n";
const char* const kKeywords[] = {";", "="};

// The line's first token as a decimal number: an optional sign, then the
// leading digits (none reads as 0). `inRange` tells whether it is a usable
// item number, 0 .. kMaxItems - 1; the value is meaningful only then.
uint32_t ReadItemNumber(const char* token, bool* inRange) {
  const char* p = token;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<uint32_t>(*p - '0');
    if (value >= TextList::kMaxItems) {  // out of range whatever digits follow
      *inRange = false;
      return value;
    }
  }
  *inRange = !(negative && value != 0);
  return value;
}

}  // namespace

TextList::TextList() { SetKeywords(kKeywords, 2); }

TextList::~TextList() { Clear(); }

void TextList::Clear() {
  std::vector<const char*>().swap(items_);
  std::vector<std::unique_ptr<char[]>>().swap(owned_);
  texts_.reset();
  Release();
}

bool TextList::LoadFile(std::string_view fileName) {
  Clear();
  return TextReader::LoadFile(fileName) && Parse();
}

bool TextList::LoadText(const char* text) {
  Clear();
  return TextReader::LoadText(text) && Parse();
}

bool TextList::Parse() {
  std::vector<const char*>().swap(items_);
  std::vector<std::unique_ptr<char[]>>().swap(owned_);
  texts_.reset();
  if (!HasText() || (Tokenized() && !Rewind())) {
    Clear();
    return false;
  }
  SetDelimiters(kDelimiters);
  SetKeywords(kKeywords, 2);
  try {
    std::vector<const char*> items;
    LineScanner lines(Buffer(), TextSize(), kDelimiters);
    while (lines.NextLine()) {
      const char* first = lines.NextToken();
      if (first == nullptr || first[0] == ';') continue;  // blank or comment
      const char* second = lines.NextToken();
      if (second == nullptr || second[0] != '=' || second[1] != '\0') continue;
      bool inRange = false;
      const uint32_t number = ReadItemNumber(first, &inRange);
      // The text lies between the first and the last '"' of the rest of the
      // line. Neither byte of a double-byte character is ever a '"', so a
      // plain byte search finds them.
      // The first quote is usually the first byte, the last one near the end:
      // short walks from either end.
      const std::span<char> rest = lines.Rest();
      char* const restEnd = rest.data() + rest.size();
      char* open = rest.data();
      while (open < restEnd && *open != '"') ++open;
      char* close = nullptr;
      if (open < restEnd) {
        close = restEnd;
        while (*--close != '"') {
        }
        if (close == open) close = nullptr;  // a single quote
      }
      if (!inRange) {
        if (close != nullptr) {  // a text that has no place in the table
          Clear();
          return false;
        }
        continue;
      }
      if (number >= items.size()) items.resize(static_cast<size_t>(number) + 1, kEmptyItem);
      if (close != nullptr) {
        *close = '\0';
        items[number] = open + 1;
      }
    }
    items_ = std::move(items);
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  texts_ = TakeBuffer();  // the items point into it
  return true;
}

const char* TextList::GetItem(uint32_t number) const {
  return number < items_.size() ? items_[number] : kEmptyItem;
}

bool TextList::SetItem(uint32_t number, const char* text) {
  if (number >= items_.size()) return false;
  std::unique_ptr<char[]> copy;
  if (text != nullptr) {
    const size_t size = std::strlen(text) + 1;
    copy.reset(new (std::nothrow) char[size]);
    if (!copy) return false;
    std::memcpy(copy.get(), text, size);
  }
  if (owned_.size() != items_.size()) {
    try {
      owned_.resize(items_.size());
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  items_[number] = copy ? copy.get() : kEmptyItem;
  owned_[number] = std::move(copy);
  return true;
}
