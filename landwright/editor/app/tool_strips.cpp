/*
 * Turns the icons of a piece row into one strip of screen pixels and holds the small rules for the
 * bar that shows it. RenderPieceStrip asks a callback for each icon, which SideUnitIcon or
 * SideItemIcon can supply from the global icon banks, and passes the palette colour of each pixel
 * through ScreenColour. An icon only points into the banks and the palette store and owns nothing.
 */
#include "landwright/editor/app/tool_strips.h"

#include <cstring>

#include "game/ui/side_interface.h"
#include "landwright/editor/app/piece_tables.h"
#include "w95_lib/sprites/palette_store.h"

namespace {

constexpr size_t kIconBytes = PIECE_ICON_SIZE * PIECE_ICON_SIZE;

// Frame `frame` of a bank of 38 x 38 frames with side palette `palette`.
PieceIcon BankIcon(const uint8_t* bank, size_t bytes, int32_t palette, int32_t frame) {
  const int32_t table = gSideInterface.palettes[palette];
  // The division gives the number of whole frames in the bank; a frame number past them yields an
  // empty icon.
  if (frame < 0 || static_cast<size_t>(frame) >= bytes / kIconBytes) return {};
  if (table < 0 || table >= MAX_PALETTES || table >= gPaletteStore.count) return {};
  return {bank + static_cast<size_t>(frame) * kIconBytes, gPaletteStore.colourTables[table].data()};
}

}  // namespace

PieceIcon SideUnitIcon(int32_t unitType) {
  return BankIcon(gIconBanks.units, sizeof gIconBanks.units, 0, unitType);
}

PieceIcon SideItemIcon(int32_t iconNumber) {
  return BankIcon(gIconBanks.items, sizeof gIconBanks.items, 4, iconNumber);
}

bool ScreenIs555(int32_t bitsPerPixel, uint16_t greenReadBack) {
  return bitsPerPixel == 16 && greenReadBack != 0x07E0;
}

uint32_t ScreenColour(uint16_t c, int32_t bitsPerPixel, bool is555) {
  if (bitsPerPixel == 24 || bitsPerPixel == 32)
    return static_cast<uint32_t>(c & 0xF800) << 8 | static_cast<uint32_t>(c & 0x07E0) << 5 |
           static_cast<uint32_t>(c & 0x001F) << 3;
  // Shifting out the lowest green bit leaves five, with red just above them: 0x07E0 becomes 0x1F
  // and then 0x03E0.
  if (is555) return ((static_cast<uint32_t>(c >> 6) << 5) & 0x7FFF) | (c & 0x001F);
  return c;
}

PieceStrip RenderPieceStrip(const PieceEntry* row, const std::function<PieceIcon(int32_t id)>& icon,
                            int32_t bitsPerPixel, bool is555) {
  // A full row needs no end mark, since the count also stops at PIECE_ROW_SIZE.
  int32_t n = 0;
  while (n < PIECE_ROW_SIZE && row[n].id != PIECE_END) ++n;
  PieceStrip strip;
  strip.width = n * PIECE_ICON_SIZE;
  strip.height = PIECE_ICON_SIZE;
  strip.pixels.assign(static_cast<size_t>(strip.width) * PIECE_ICON_SIZE, 0);
  for (int32_t i = 0; i < n; ++i) {
    // Calling an empty std::function would throw, so a missing callback gives empty icons instead.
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
  // A strip of one or two buttons has no third button to measure, so it cannot set the width.
  if (width_ == 0 && buttons >= PIECE_BUTTONS_PER_ROW) width_ = thirdButtonRight;
  return width_;
}

std::string PieceTip(const char* tip) {
  if (!tip) return {};
  return std::string(tip, strnlen(tip, PIECE_TIP_CHARS));
}
