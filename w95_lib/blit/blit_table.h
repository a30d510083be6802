// The blitters and primitives as the game and the editors call them: sprites
// by their index in the sprite store, drawn into the clip window of the
// display's back surface; primitives drawn into the whole back surface. The
// pixel layout, blend tables and shadow mask are the display's and the
// palette store's current ones.
//
// Every entry point checks its sprite: an index at or beyond the store's
// count, a slot of the other kind (packed or unpacked) or a colour table
// outside the store draws nothing.
#pragma once

#include <cstdint>

#include "w95_lib/blit/blit_surface.h"
#include "w95_lib/blit/primitives.h"
#include "w95_lib/blit/sprite_blitters.h"

// The window every sprite draw clips against: `clipBase` is the address of
// its top-left pixel in the back surface, whose rows (the display's row
// table) it shares; columns 0 .. clipWidth - 1 and rows 0 .. clipHeight - 1
// may be written. The part that lies outside the back surface is never drawn.
struct BlitClipWindow {
  uint8_t* clipBase = nullptr;
  int32_t clipWidth = 640;
  int32_t clipHeight = 480;
};

extern BlitClipWindow gBlitClipWindow;

// Back to base 0, 640 x 480, as before the first mode set (tests).
void BlitClipWindowReset();
// Sets the clip window to the whole back surface as gDisplayState describes
// it now; what the mode set's screen set-up does, and what a program that
// points the display at a buffer of its own calls afterwards.
void BlitClipToScreen();

struct BlendTables;
// Points the format's seven blend modes at the tables, marked as formula
// tables when they were built for the format's layout and shifts.
void BlitFormatUseBlendTables(BlitFormat& format, const BlendTables& tables);

// The current drawing targets and layout as plain values, for drawing code
// of its own (the game's team-colour blitters).
BlitSurface BlitClipSurface();
BlitSurface ScreenSurface();
BlitFormat CurrentBlitFormat();

// The sprite store's sprite `index` ready to draw, packed (`raw` false) or
// unpacked; false when the index, the slot's kind or its colour table does
// not allow drawing it.
bool SpriteViewOf(int32_t index, bool raw, SpriteView& view);

// The ten routines of the blit table, by number (sprite_blitters.h).
using BlitRoutine = void (*)(int32_t sprite, int32_t x, int32_t y);
extern const BlitRoutine BlitTable[BLIT_ROUTINES];

// Runs routine 0 to 9 on the sprite; another routine number draws nothing.
void BlitSprite(int32_t routine, int32_t sprite, int32_t x, int32_t y);
void BlitSpriteRle(int32_t sprite, int32_t x, int32_t y);
// Blend modes 1 to 7; another mode draws nothing.
void BlitSpriteBlend(int32_t mode, int32_t sprite, int32_t x, int32_t y);
void BlitSpriteHaze(int32_t sprite, int32_t x, int32_t y);
void BlitSpriteRleShadow(int32_t sprite, int32_t x, int32_t y);
void BlitSpriteRleMirrored(int32_t sprite, int32_t x, int32_t y);
// An unpacked sprite, clipped like the others.
void BlitSpritePlain(int32_t sprite, int32_t x, int32_t y);

// Primitives in screen pixels, clipped to the back surface.
void PutPixel(uint16_t colour, int32_t x, int32_t y);
void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour);
void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
void FillRectStippled(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
void FillRectGrey(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
void TintCellRed(int32_t x, int32_t y);
void TintCellGreen(int32_t x, int32_t y);
void TintCellBlue(int32_t x, int32_t y);
