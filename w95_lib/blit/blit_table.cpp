/*
 * Lets callers draw by sprite number or plain coordinates: the draw functions gather the target
 * surface, the pixel format and the sprite's data from global state and pass them to drawers that
 * take them as arguments. Sprites go to the part of the back surface that gBlitClipWindow selects;
 * pixels, lines, rectangles and tints go to the whole back surface and ignore that window.
 * Surfaces and formats are worked out anew on each call.
 */
#include "w95_lib/blit/blit_table.h"

#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

BlitClipWindow gBlitClipWindow;

void BlitClipWindowReset() { gBlitClipWindow = BlitClipWindow{}; }

// Gives an empty surface, which draws nothing, while there is no back buffer. The pitch counts
// pixels, not bytes, and falls back to the width when it is not positive.
BlitSurface ScreenSurface() {
  const DisplayState& d = gDisplayState;
  if (d.backPixels == nullptr || d.width <= 0 || d.height <= 0) return {};
  const ptrdiff_t pitch = d.pitch > 0 ? d.pitch : d.width;
  return {reinterpret_cast<uint16_t*>(d.backPixels), pitch, d.width, d.height};
}

// Stores the address and size as they are now, so it must be called again when the back surface
// moves or is resized.
void BlitClipToScreen() {
  const BlitSurface screen = ScreenSurface();
  gBlitClipWindow.clipBase = reinterpret_cast<uint8_t*>(screen.pixels);
  gBlitClipWindow.clipWidth = screen.width;
  gBlitClipWindow.clipHeight = screen.height;
}

BlitSurface BlitClipSurface() {
  const BlitSurface screen = ScreenSurface();
  const BlitClipWindow& w = gBlitClipWindow;
  if (screen.pixels == nullptr || w.clipBase == nullptr || w.clipWidth <= 0 || w.clipHeight <= 0) return {};
  // Where the window starts in the back surface; a window that starts outside
  // it draws nothing, one that reaches past its edges is cut at them.
  const uintptr_t start = reinterpret_cast<uintptr_t>(screen.pixels);
  // For example, a pitch of 640 makes 1280 bytes a row: a base 14000 bytes in gives row 10 and
  // column 1200 / 2 = 600, and on a screen 640 wide a window of 100 is cut to 40 columns.
  const uintptr_t base = reinterpret_cast<uintptr_t>(w.clipBase);
  const uintptr_t rowBytes = static_cast<uintptr_t>(screen.pitch) * 2;
  // The first test also keeps the unsigned subtraction from wrapping; an odd distance would not
  // fall on a 16-bit pixel.
  if (base < start || (base - start) % 2 != 0) return {};
  const uintptr_t row = (base - start) / rowBytes;
  const uintptr_t column = (base - start) % rowBytes / 2;
  if (row >= static_cast<uintptr_t>(screen.height) || column >= static_cast<uintptr_t>(screen.width)) return {};
  const int32_t width = std::min<int64_t>(w.clipWidth, screen.width - static_cast<int64_t>(column));
  const int32_t height = std::min<int64_t>(w.clipHeight, screen.height - static_cast<int64_t>(row));
  return {reinterpret_cast<uint16_t*>(w.clipBase), screen.pitch, width, height};
}

BlitFormat CurrentBlitFormat() {
  const DisplayState& d = gDisplayState;
  BlitFormat f;
  f.is555 = d.is555 != 0;
  f.redMask = static_cast<uint16_t>(d.redMask);
  f.greenMask = static_cast<uint16_t>(d.greenMask);
  f.blueMask = static_cast<uint16_t>(d.blueMask);
  f.redShift = static_cast<uint8_t>(d.redShift);
  f.greenShift = static_cast<uint8_t>(d.greenShift);
  f.shadowMask = static_cast<uint16_t>(gPaletteStore.shadowMask);
  BlitFormatUseBlendTables(f, gBlendTables);
  return f;
}

void BlitFormatUseBlendTables(BlitFormat& format, const BlendTables& tables) {
  // The flag lets a drawer compute entries instead of reading them, so it is set only when the
  // tables carry this same layout; a redShift of 0 is never accepted.
  const bool formula = tables.redShift != 0 && tables.is555 == format.is555 &&
                       tables.redShift == format.redShift && tables.greenShift == format.greenShift;
  // Modes count from 1 in the tables and from 0 in blend. Only addresses are kept, so the tables
  // must outlive the format.
  for (int m = 1; m <= BLEND_MODES; ++m)
    format.blend[m - 1] = {&tables.red[m][0][0], &tables.green[m][0][0], &tables.blue[m][0][0], formula};
}

bool SpriteViewOf(int32_t index, bool raw, SpriteView& view) {
  if (index < 0 || index >= gSpriteStore.count) return false;
  if (gSpriteStore.kinds[index] != (raw ? SpriteDataKind::kRaw : SpriteDataKind::kRle)) return false;
  view.header = gSpriteStore.slots[index];
  const int32_t table = view.header.colourTable;
  if (table < 0 || table >= MAX_PALETTES) return false;
  // Borrowed from the stores: the view is good only while the sprite and its colour table stay
  // there.
  view.data = gSpriteStore.data[index].get();
  view.colours = gPaletteStore.colourTables[table].data();
  return true;
}

namespace {

void DrawStored(int32_t routine, int32_t sprite, int32_t x, int32_t y) {
  SpriteView view;
  if (!SpriteViewOf(sprite, false, view)) return;
  BlitSprite(BlitClipSurface(), CurrentBlitFormat(), routine, view, x, y);
}

// Turns the mode into a separate function with the table's signature, which has no room for a mode
// argument.
template <int32_t Mode>
void BlitSpriteBlendMode(int32_t sprite, int32_t x, int32_t y) {
  DrawStored(Mode, sprite, x, y);
}

}  // namespace

// Indexed by routine number, so the order matters: plain first, blend modes 1 to 7 at their own
// index, then haze and shadow.
const BlitRoutine BlitTable[BLIT_ROUTINES] = {
    BlitSpriteRle,          BlitSpriteBlendMode<1>, BlitSpriteBlendMode<2>, BlitSpriteBlendMode<3>,
    BlitSpriteBlendMode<4>, BlitSpriteBlendMode<5>, BlitSpriteBlendMode<6>, BlitSpriteBlendMode<7>,
    BlitSpriteHaze,         BlitSpriteRleShadow,
};

void BlitSprite(int32_t routine, int32_t sprite, int32_t x, int32_t y) {
  if (routine < 0 || routine >= BLIT_ROUTINES) return;
  BlitTable[routine](sprite, x, y);
}

void BlitSpriteRle(int32_t sprite, int32_t x, int32_t y) { DrawStored(BLIT_PLAIN, sprite, x, y); }

void BlitSpriteBlend(int32_t mode, int32_t sprite, int32_t x, int32_t y) {
  // The mode doubles as the routine number, so one outside 1 to 7 could select a different
  // routine.
  if (mode < 1 || mode > BLEND_MODES) return;
  DrawStored(mode, sprite, x, y);
}

void BlitSpriteHaze(int32_t sprite, int32_t x, int32_t y) { DrawStored(BLIT_HAZE, sprite, x, y); }

void BlitSpriteRleShadow(int32_t sprite, int32_t x, int32_t y) { DrawStored(BLIT_SHADOW, sprite, x, y); }

void BlitSpriteRleMirrored(int32_t sprite, int32_t x, int32_t y) {
  SpriteView view;
  if (!SpriteViewOf(sprite, false, view)) return;
  // The surface argument picks the overload that draws, so this does not call itself.
  BlitSpriteRleMirrored(BlitClipSurface(), view, x, y);
}

void BlitSpritePlain(int32_t sprite, int32_t x, int32_t y) {
  SpriteView view;
  if (!SpriteViewOf(sprite, true, view)) return;
  BlitSpritePlain(BlitClipSurface(), view, x, y);
}

void PutPixel(uint16_t colour, int32_t x, int32_t y) { PutPixel(ScreenSurface(), colour, x, y); }

void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour) {
  DrawRect(ScreenSurface(), x, y, width, height, colour);
}

void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
  FillRect(ScreenSurface(), x1, y1, x2, y2, colour);
}

void FillRectStippled(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
  FillRectStippled(ScreenSurface(), x1, y1, x2, y2, colour);
}

void FillRectGrey(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  FillRectGrey(ScreenSurface(), CurrentBlitFormat(), x1, y1, x2, y2);
}

void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
  DrawLine(ScreenSurface(), x0, y0, x1, y1, colour);
}

// The channel's mask serves as the tint colour, so it follows the layout: red is 0xF800 in 5-6-5.
void TintCellRed(int32_t x, int32_t y) { TintCell(ScreenSurface(), x, y, static_cast<uint16_t>(gDisplayState.redMask)); }
void TintCellGreen(int32_t x, int32_t y) {
  TintCell(ScreenSurface(), x, y, static_cast<uint16_t>(gDisplayState.greenMask));
}
void TintCellBlue(int32_t x, int32_t y) {
  TintCell(ScreenSurface(), x, y, static_cast<uint16_t>(gDisplayState.blueMask));
}
