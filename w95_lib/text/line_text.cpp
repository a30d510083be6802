#include "w95_lib/text/line_text.h"

#include <cstring>
#include <new>

#include "w95_lib/archive/archive_reader.h"

namespace {

const char kNoLine[] = "";

}  // namespace

bool LineText::LoadFromArchive(std::string_view archivePath, uint32_t member) {
  Free();
  std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(archivePath, member, 1);
  if (!bytes) return false;
  Adopt(std::move(bytes), gArchiveReader.Entry().unpackedSize);  // the member and one NUL
  return true;
}

bool LineText::LoadText(std::string_view text) {
  Free();
  const size_t size = text.size();
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size + 1]);
  if (!copy) return false;
  std::memcpy(copy.get(), text.data(), size);
  copy[size] = '\0';
  Adopt(std::move(copy), size);
  return true;
}

void LineText::Free() {
  text_.reset();
  lines_.fill(nullptr);
  count_ = 0;
}

const char* LineText::Line(uint32_t n) const { return n < count_ ? lines_[n] : kNoLine; }

void LineText::Adopt(std::unique_ptr<uint8_t[]> text, size_t length) {
  text_ = std::move(text);
  lines_.fill(nullptr);
  count_ = 0;
  // CR and LF are never part of a double-byte character, so cutting at them
  // byte by byte never splits one.
  char* p = reinterpret_cast<char*>(text_.get());
  char* const end = p + strnlen(p, length);
  while (p < end && count_ < kMaxLines) {
    while (p < end && (*p == '\r' || *p == '\n')) ++p;
    if (p == end) break;
    char* line = p;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    *p = '\0';  // a CR, an LF or the text's own NUL
    lines_[count_++] = line;
    if (p < end) ++p;
  }
}

bool LineTextWriter::Line(std::string_view line) {
  if (line.empty() || count_ >= LineText::kMaxLines ||
      line.find_first_of(std::string_view("\r\n\0", 3)) != line.npos) {
    return false;
  }
  text_ += line;
  text_ += "\r\n";
  ++count_;
  return true;
}
