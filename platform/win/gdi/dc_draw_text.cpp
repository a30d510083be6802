#include "platform/win/gdi/dc_draw_text.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp949/cp949.h"
#include "platform/win/gdi/dc_text.h"

namespace plat {

namespace {

// Bytes of the character that starts at text[i].
size_t CharBytes(const std::string& text, size_t i) {
  return (cp949::IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

std::string WithoutPrefixes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      ++i;
      if (i >= text.size()) break;
    }
    const size_t n = CharBytes(text, i);
    out.append(text, i, n);
    i += n;
  }
  return out;
}

int32_t Width(HDC dc, const std::string& s) {
  SIZE size;
  GetTextExtentPoint32A(dc, s.data(), static_cast<int32_t>(s.size()), &size);
  return size.cx;
}

// Splits a paragraph (no line ends) into lines no wider than `width` where
// the text allows: at blanks, and inside a word that alone is wider.
void Wrap(HDC dc, const std::string& paragraph, int32_t width, std::vector<std::string>& lines) {
  std::string line;
  size_t i = 0;
  bool any = false;
  while (i < paragraph.size()) {
    // The next word with the blanks before it.
    size_t end = i;
    while (end < paragraph.size() && paragraph[end] == ' ') ++end;
    while (end < paragraph.size() && paragraph[end] != ' ') end += CharBytes(paragraph, end);
    std::string piece = paragraph.substr(i, end - i);
    if (Width(dc, line + piece) <= width || line.empty()) {
      if (line.empty() && Width(dc, piece) > width) {
        // A word wider than the rectangle: as many whole characters as fit
        // (at least one) on each line.
        size_t k = 0;
        while (k < piece.size() && piece[k] == ' ') ++k;
        std::string part;
        while (k < piece.size()) {
          const size_t n = CharBytes(piece, k);
          const std::string next = part + piece.substr(k, n);
          if (!part.empty() && Width(dc, next) > width) {
            lines.push_back(part);
            part.clear();
            continue;
          }
          part = next;
          k += n;
        }
        line = part;
      } else {
        line += piece;
      }
      i = end;
    } else {
      lines.push_back(line);
      line.clear();
      while (i < paragraph.size() && paragraph[i] == ' ') ++i;
    }
    any = true;
  }
  if (any || lines.empty()) lines.push_back(line);
}

}  // namespace

int32_t DrawTextA(HDC dc, const char* text, int32_t length, Rect* rect, uint32_t format) {
  if (dc == nullptr || rect == nullptr || text == nullptr) return 0;
  TEXTMETRICA tm;
  if (!GetTextMetricsA(dc, &tm)) return 0;
  // The text as given while no prefix or line end is to be taken out of it
  // (labels and cells mostly), a copy only when one is.
  std::string_view all(text, length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length)));
  std::string edited;
  if (!(format & DT_NOPREFIX) && all.find('&') != std::string_view::npos) all = edited = WithoutPrefixes(std::string(all));
  if ((format & DT_SINGLELINE) && std::any_of(all.begin(), all.end(), [](char c) { return c == '\r' || c == '\n'; })) {
    std::string kept(all);
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](char c) { return c == '\r' || c == '\n'; }), kept.end());
    all = edited = std::move(kept);
  }

  std::vector<std::string> wrapped;
  std::vector<std::string_view> many;
  std::span<const std::string_view> lines(&all, 1);
  if (!(format & DT_SINGLELINE)) {
    size_t start = 0;
    for (;;) {
      size_t nl = all.find('\n', start);
      std::string paragraph(all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
      if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
      if (format & DT_WORDBREAK) Wrap(dc, paragraph, rect->width(), wrapped);
      else wrapped.push_back(std::move(paragraph));
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
    many.assign(wrapped.begin(), wrapped.end());
    lines = many;
  }

  const int32_t height = tm.tmHeight * static_cast<int32_t>(lines.size());
  if (format & DT_CALCRECT) {
    int32_t widest = 0;
    for (const std::string_view l : lines) widest = std::max(widest, Width(dc, std::string(l)));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int32_t y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->height() - tm.tmHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - tm.tmHeight;
  }

  // Clipped to the rectangle for the lines' drawing.
  const DcTarget& target = dc->target();
  Rect clip = dc->drawable();
  if (!(format & DT_NOCLIP) && target.pixels != nullptr) {
    clip = Rect{rect->left + target.origin.x, rect->top + target.origin.y, rect->right + target.origin.x,
                rect->bottom + target.origin.y};
  }
  DrawableClip clipped(*dc, clip);
  if (target.pixels != nullptr && dc->drawable().Empty()) return height;
  const TextPlace place = (format & DT_CENTER) ? TextPlace::kCentre : (format & DT_RIGHT) ? TextPlace::kRight : TextPlace::kLeft;
  for (const std::string_view l : lines) {
    TextOutPlaced(dc, rect->left, rect->width(), y, l.data(), static_cast<int32_t>(l.size()), place);
    y += tm.tmHeight;
  }
  return height;
}

}  // namespace plat
