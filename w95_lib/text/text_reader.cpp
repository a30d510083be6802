/*
 * Cuts a private copy of a text into tokens by writing NULs over the delimiters. Both loaders fill
 * the buffer and then call Start, which resets the scan. NextToken, NextKeyword and RestOfLine
 * move position_ forward through that buffer, and endedLine_ tells RestOfLine whether the last cut
 * already used up the line. Because cutting destroys the delimiters, Rewind fetches the bytes
 * again from source_ or the open file before it calls Start.
 */
#include "w95_lib/text/text_reader.h"

#include <cstring>
#include <limits>
#include <new>

#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_chars.h"

namespace {

constexpr char kDefaultDelimiters[] = " \t\r\n";
const char kEmptyText[] = "";

// Room for `length` bytes and a NUL, or nullptr when memory runs out.
std::unique_ptr<char[]> AllocateText(uint32_t length) {
  return std::unique_ptr<char[]>(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
}

}  // namespace

TextReader::TextReader() { SetDelimiters(kDefaultDelimiters); }

TextReader::~TextReader() { Release(); }

bool TextReader::LoadFile(std::string_view fileName) {
  Release();
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), fileName);
  if (!file) return false;
  const long long size = file.Size();
  if (size < 0 || size >= std::numeric_limits<uint32_t>::max()) return false;
  const auto length = static_cast<uint32_t>(size);
  std::unique_ptr<char[]> buffer = AllocateText(length);
  if (!buffer) return false;
  // The whole file or nothing: a short read is a failed load.
  if (length != 0 && !file.ReadExact(buffer.get(), length)) return false;
  buffer[length] = '\0';
  // The members change only after the whole read has succeeded; the earlier returns leave the
  // reader as Release left it, with no text held.
  buffer_ = std::move(buffer);
  length_ = length;
  file_ = std::move(file);
  // A file of the five bytes ab, NUL, cd gives length_ 5 but end_ 2: the scan stops at the first
  // NUL, while Rewind still reads all five bytes.
  Start(static_cast<uint32_t>(strnlen(buffer_.get(), length_)));
  return true;
}

bool TextReader::LoadText(const char* text) {
  Release();
  if (text == nullptr || text[0] == '\0') return false;
  const size_t size = std::strlen(text);
  if (size >= std::numeric_limits<uint32_t>::max()) return false;
  const auto length = static_cast<uint32_t>(size);
  std::unique_ptr<char[]> buffer = AllocateText(length);
  if (!buffer) return false;
  std::memcpy(buffer.get(), text, size + 1);
  buffer_ = std::move(buffer);
  length_ = length;
  source_ = text;
  Start(length);
  return true;
}

void TextReader::Release() {
  buffer_.reset();
  if (file_) file_.Close();
  file_ = plat::fs::File();
  source_ = nullptr;
  length_ = 0;
  end_ = 0;
  firstToken_ = false;
  tokenized_ = false;
  position_ = 0;
  endedLine_ = false;
  current_ = nullptr;
}

void TextReader::SetDelimiters(std::string_view delimiters) {
  delimiter_.fill(false);
  if (delimiters.size() > 255) delimiters = delimiters.substr(0, 255);
  for (char c : delimiters) {
    if (c != '\0') delimiter_[static_cast<unsigned char>(c)] = true;
  }
}

void TextReader::SetKeywords(const char* const* keywords, int count) {
  keywords_ = keywords;
  // A null table or a count below 1 is kept as 0, so the loop in NextKeyword never touches the
  // pointer.
  keywordCount_ = keywords != nullptr && count > 0 ? count : 0;
}

void TextReader::Start(uint32_t end) {
  end_ = end;
  firstToken_ = true;
  tokenized_ = false;
  position_ = 0;
  endedLine_ = false;
  current_ = nullptr;
}

const char* TextReader::NextToken() {
  if (!buffer_) return nullptr;
  if (firstToken_) {
    firstToken_ = false;
    position_ = 0;
  }
  char* text = buffer_.get();
  const char* end = text + end_;
  uint32_t p = position_;
  while (p < end_ && text_chars::CharLength(text + p, end) == 1 && IsDelimiter(text[p])) ++p;
  if (p >= end_) {
    position_ = end_;
    endedLine_ = true;
    current_ = nullptr;
    return nullptr;
  }
  const uint32_t start = p;
  while (p < end_) {
    const size_t step = text_chars::CharLength(text + p, end);
    if (step == 1 && IsDelimiter(text[p])) break;
    p += static_cast<uint32_t>(step);
  }
  if (p < end_) {
    // The delimiter has to be looked at before the NUL replaces it. In "a b", LF, "c" the blank
    // after a leaves endedLine_ false and RestOfLine gives "b"; the LF after b sets it and
    // RestOfLine gives the empty text.
    endedLine_ = text[p] == '\n';
    text[p] = '\0';
    tokenized_ = true;
    position_ = p + 1;
  } else {
    endedLine_ = true;
    position_ = end_;
  }
  current_ = text + start;
  return current_;
}

const char* TextReader::NextKeyword(int* keywordIndex) {
  const char* token = NextToken();
  int index = -1;
  if (token != nullptr) {
    for (int i = 0; i < keywordCount_; ++i) {
      if (keywords_[i] != nullptr && text_chars::EqualNoCase(token, keywords_[i])) {
        index = i;
        break;
      }
    }
  }
  if (keywordIndex != nullptr) *keywordIndex = index;
  return token;
}

bool TextReader::RestOfLine() {
  if (!buffer_) return false;
  if (firstToken_) {  // no token taken yet: the rest of the first line
    firstToken_ = false;
    position_ = 0;
    endedLine_ = false;
  }
  if (endedLine_ || position_ >= end_) {
    endedLine_ = true;
    current_ = kEmptyText;
    return true;
  }
  char* text = buffer_.get();
  char* start = text + position_;
  char* lf = static_cast<char*>(std::memchr(start, '\n', end_ - position_));
  char* lineEnd = lf != nullptr ? lf : text + end_;
  position_ = lf != nullptr ? static_cast<uint32_t>(lf - text) + 1 : end_;
  // When the previous token was cut at the CR of a CR LF pair, position_ is at the LF and start
  // equals lineEnd. The comparison then keeps lineEnd[-1] from looking back before start, and the
  // rest is empty.
  if (lineEnd > start && lineEnd[-1] == '\r') --lineEnd;
  *lineEnd = '\0';
  tokenized_ = true;
  endedLine_ = true;
  current_ = start;
  return true;
}

bool TextReader::Rewind() {
  if (!buffer_) return false;
  if (source_ != nullptr) {
    std::memcpy(buffer_.get(), source_, length_);
  } else if (file_) {
    if (length_ != 0 && file_.ReadAt(0, buffer_.get(), length_) != static_cast<long long>(length_)) {
      // A failed read may have overwritten part of the buffer, so the text is dropped and not left
      // as a mixture.
      Release();
      return false;
    }
  } else {
    return false;
  }
  buffer_[length_] = '\0';
  Start(static_cast<uint32_t>(strnlen(buffer_.get(), length_)));
  return true;
}
