#include "landwright/editor/app/tool_strips.h"

#include <cstring>

#include "landwright/editor/app/piece_tables.h"

bool ScreenIs555(int32_t bitsPerPixel, uint16_t greenReadBack) {
  return bitsPerPixel == 16 && greenReadBack != 0x07E0;
}

uint32_t ScreenColour(uint16_t c, int32_t bitsPerPixel, bool is555) {
  if (bitsPerPixel == 24 || bitsPerPixel == 32)
    return static_cast<uint32_t>(c & 0xF800) << 8 | static_cast<uint32_t>(c & 0x07E0) << 5 |
           static_cast<uint32_t>(c & 0x001F) << 3;
  if (is555) return ((static_cast<uint32_t>(c >> 6) << 5) & 0x7FFF) | (c & 0x001F);
  return c;
}

PieceStrip RenderPieceStrip(const PieceEntry* row, const std::function<PieceIcon(int32_t id)>& icon,
                            int32_t bitsPerPixel, bool is555) {
  int32_t n = 0;
  while (n < PIECE_ROW_SIZE && row[n].id != PIECE_END) ++n;
  PieceStrip strip;
  strip.width = n * PIECE_ICON_SIZE;
  strip.height = PIECE_ICON_SIZE;
  strip.pixels.assign(static_cast<size_t>(strip.width) * PIECE_ICON_SIZE, 0);
  for (int32_t i = 0; i < n; ++i) {
    const PieceIcon picture = icon ? icon(row[i].id) : PieceIcon{};
    if (!picture.pixels || !picture.colours) continue;
    for (int32_t y = 0; y < PIECE_ICON_SIZE; ++y)
      for (int32_t x = 0; x < PIECE_ICON_SIZE; ++x)
        strip.pixels[static_cast<size_t>(y) * strip.width + i * PIECE_ICON_SIZE + x] =
            ScreenColour(picture.colours[picture.pixels[y * PIECE_ICON_SIZE + x]], bitsPerPixel, is555);
  }
  return strip;
}

int32_t StripButtonCount(int32_t width, int32_t height) { return height > 0 ? width / height : 0; }

int32_t ToolBarWidth::Take(int32_t buttons, int32_t thirdButtonRight) {
  if (width_ == 0 && buttons >= PIECE_BUTTONS_PER_ROW) width_ = thirdButtonRight;
  return width_;
}

std::string PieceTip(const char* tip) {
  if (!tip) return {};
  return std::string(tip, strnlen(tip, PIECE_TIP_CHARS));
}
