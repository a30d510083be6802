#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/paint.h"
#include "w95_lib/movie/movie_player.h"

void PaintBlack(plat::HWND window) {
  plat::PAINTSTRUCT ps;
  plat::HDC dc = plat::BeginPaint(window, &ps);
  // More than any screen: the paint's clip keeps it to the window.
  plat::PatBlt(dc, 0, 0, 4096, 4096, plat::BLACKNESS);
  plat::EndPaint(window, &ps);
}
