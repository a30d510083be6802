#include "w95_lib/text/text_list.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

const char kEmptyItem[] = "";
constexpr char kDelimiters[] = " \t\r\n";
const char* const kKeywords[] = {";", "="};

// The table's delimiters within a line: blank, tab and CR (LF ends the line).
// None of them is ever the trail byte of a double-byte character, so the
// bytes of a line can be tested one by one.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
// What ends a token: a delimiter, the line's LF or the NUL after the text.
inline bool EndsToken(char c) { return IsBlank(c) || c == '\n' || c == '\0'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first LF in [p, end), or end. Most lines end within 48 bytes, which
// are tested at once, without a branch that depends on where the LF lies;
// longer lines, and the text's last bytes, are walked.
inline const char* FindLineFeed(const char* p, const char* end) {
  const __m128i lf = _mm_set1_epi8('\n');
  auto hits = [&lf](const char* at) {
    return uint64_t{static_cast<uint16_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), lf)))};
  };
  if (end - p >= 48) {
    const uint64_t found = hits(p) | hits(p + 16) << 16 | hits(p + 32) << 32;
    if (found != 0) return p + __builtin_ctzll(found);
    p += 48;
  }
  for (; end - p >= 16; p += 16) {
    const uint64_t found = hits(p);
    if (found != 0) return p + __builtin_ctzll(found);
  }
  while (p < end && *p != '\n') ++p;
  return p;
}

// The usual start of an entry line, one to five digits, a blank, "=" and a
// blank, read from eight bytes at `p` at once (`end` is the text's NUL).
// Gives the number and where the rest of the line starts, or nullptr for any
// other form, which the byte-wise loop then reads.
inline const char* ReadPlainEntryStart(const char* p, const char* end, uint32_t* number) {
  if (end - p < 7) return nullptr;
  uint64_t bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  // A byte is a digit when its high nibble is 3 both as it is and with 6
  // added (0x30..0x39). A carry out of a byte of 0xFA or more changes only
  // the bytes after it, which lie past the first non-digit.
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kThrees = 0x3030303030303030u;
  const uint64_t notDigit = ((bytes & kHigh) ^ kThrees) | (((bytes + 0x0606060606060606u) & kHigh) ^ kThrees);
  if (notDigit == 0) return nullptr;
  const int digits = __builtin_ctzll(notDigit) / 8;
  if (digits == 0 || digits > 5) return nullptr;
  if (((bytes >> (8 * digits)) & 0xFFFFFF) != 0x203D20) return nullptr;  // ' ', '=', ' '
  // The digits moved to the top bytes, zeros before them, then combined in
  // pairs, fours and eights.
  uint64_t v = (bytes << (8 * (8 - digits))) & 0x0F0F0F0F0F0F0F0Fu;
  v = ((v * 2561) >> 8) & 0x00FF00FF00FF00FFu;
  v = ((v * 6553601) >> 16) & 0x0000FFFF0000FFFFu;
  *number = static_cast<uint32_t>((v * 42949672960001u) >> 32);
  return p + digits + 3;
}

// Copies `length` bytes of the text from `from` to `to`. Most texts are
// short: 48 bytes are copied whatever their length, where the text has them
// to read (`end` is its end) and the room ending at `toEnd` has them.
inline void CopyText(char* to, const char* from, size_t length, const char* end, const char* toEnd) {
  if (length > 48 || end - from < 48 || toEnd - to < 48) {
    std::memcpy(to, from, length);
    return;
  }
  for (int i = 0; i < 48; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
  }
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
  if (text == nullptr || text[0] == '\0') return false;
  const size_t size = std::strlen(text);
  if (size >= std::numeric_limits<uint32_t>::max()) return false;
  // The table is built straight from the caller's text: the reader's copy of
  // it would be dropped again as soon as the items are copied out.
  if (!Build(text, size)) {
    Clear();
    return false;
  }
  return true;
}

bool TextList::Parse() {
  std::vector<const char*>().swap(items_);
  std::vector<std::unique_ptr<char[]>>().swap(owned_);
  texts_.reset();
  if (!HasText() || (Tokenized() && !Rewind())) {
    Clear();
    return false;
  }
  const bool built = Build(Buffer(), TextSize());
  Release();  // the items are copies
  if (!built) Clear();
  return built;
}

// One pass over the lines. A line is split at blanks into its first token,
// which must be followed by the token "="; the first token is read as the
// number (an optional sign, then the leading digits, none reading as 0); the
// rest of the line after the blank that ends "=" holds the text between its
// first and its last double quote. Neither byte of a double-byte character is
// ever a delimiter or a '"', so plain byte tests find them all.
bool TextList::Build(const char* text, size_t size) {
  SetDelimiters(kDelimiters);
  SetKeywords(kKeywords, 2);
  // The texts are copied out one after the other; each comes from its own
  // line, which holds its two quotes besides, so they never need more room
  // than the whole text.
  std::unique_ptr<char[]> texts(new (std::nothrow) char[size + 1]);
  if (!texts) return false;
  char* out = texts.get();
  const char* const outEnd = out + size + 1;
  std::vector<const char*> items;
  const char* const end = text + size;  // *end is the NUL after the text
  try {
    // Room for a line of every 16 bytes, about the shortest entry a table
    // holds ("12 = \"text\"" and its line end), so that the array is rarely
    // moved while it grows; like the texts' room, pages never written are
    // never touched.
    items.reserve(std::min<size_t>(size / 16, kMaxItems));
    for (const char* p = text; p < end;) {
      const char* q = p;
      while (IsBlank(*q)) ++q;
      bool inRange = true;
      uint32_t number = 0;
      // Where the text's search starts, in an entry line.
      const char* rest = ReadPlainEntryStart(q, end, &number);
      if (rest == nullptr && *q != ';' && *q != '\n' && *q != '\0') {  // not a comment or a blank line
        bool negative = false;
        if (*q == '+' || *q == '-') negative = *q++ == '-';
        for (; IsDigit(*q); ++q) {
          number = number * 10 + static_cast<uint32_t>(*q - '0');
          if (number >= kMaxItems) {  // out of range whatever digits follow
            inRange = false;
            break;
          }
        }
        if (negative && number != 0) inRange = false;
        while (!EndsToken(*q)) ++q;
        while (IsBlank(*q)) ++q;
        if (q[0] == '=' && EndsToken(q[1])) rest = IsBlank(q[1]) ? q + 2 : q + 1;
      }
      if (rest == nullptr) {  // not an entry line
        const char* const lf = FindLineFeed(q, end);
        p = lf < end ? lf + 1 : end;
        continue;
      }
      const char* const lf = FindLineFeed(rest, end);
      p = lf < end ? lf + 1 : end;
      // The first quote is usually the rest's first byte, the last one just
      // before the line end: short walks from either end.
      const char* open = rest;
      while (open < lf && *open != '"') ++open;
      const char* close = lf;
      if (open < lf) {
        while (*--close != '"') {
        }
      }
      const bool hasText = close > open;  // two quotes, not a single one
      if (!inRange) {
        if (hasText) return false;  // a text that has no place in the table
        continue;
      }
      // Tables mostly number their lines in order: the next number appends.
      if (number == items.size()) items.push_back(kEmptyItem);
      else if (number > items.size()) items.resize(static_cast<size_t>(number) + 1, kEmptyItem);
      if (!hasText) continue;
      const size_t length = static_cast<size_t>(close - open - 1);
      CopyText(out, open + 1, length, end, outEnd);
      out[length] = '\0';
      items[number] = out;
      out += length + 1;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  items_ = std::move(items);
  texts_ = std::move(texts);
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
