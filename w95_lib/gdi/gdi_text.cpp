/*
 * Prints and measures text through GDI, borrowing a device context from a display surface for each
 * operation. GdiFontsCreate makes the fonts, selects one and installs the two hand-over functions,
 * through which the bitmap text calls reach this code. Printing takes font, colours and pen from
 * gGdiTextState, then moves the pen by the measured size. Functions that select a font put the
 * system font back before the context is released, so no font stays selected in it.
 */
#include "w95_lib/gdi/gdi_text.h"

#include <cstring>
#include <string>

#include "platform/win/gdi/dc_surface.h"
#include "platform/win/gdi/dc_text.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/text_state.h"

GdiTextState gGdiTextState;
plat::HFONT gGdiFonts[GDI_FONT_COUNT] = {};

namespace {

// Negative heights ask GDI for a character height rather than a cell height. The order must match
// the indexes in GdiSelectFontSize.
constexpr int32_t kHeights[GDI_FONT_COUNT] = {-11, -12, -14, -16, -18};

// Null counts as an empty string.
int32_t Length(const char* text) { return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text)); }

// A device context of one of the display's surfaces for one operation.
class SurfaceDc {
 public:
  explicit SurfaceDc(bool primary) {
    surface_ = primary ? gDisplayState.primarySurface : gDisplayState.backSurface;
    // Without a surface dc_ stays null and the caller gets a surface-lost result, so callers test
    // get() before drawing.
    result_ = surface_ ? plat::SurfaceGetDC(*surface_, &dc_) : plat::DDERR_SURFACELOST;
  }
  ~SurfaceDc() {
    if (dc_ != nullptr) plat::SurfaceReleaseDC(*surface_, dc_);
  }
  SurfaceDc(const SurfaceDc&) = delete;
  SurfaceDc& operator=(const SurfaceDc&) = delete;
  plat::HDC get() const { return dc_; }
  plat::HRESULT result() const { return result_; }

 private:
  // Shared ownership keeps the surface alive until the destructor has released its context, even
  // if the display state lets go of it meanwhile.
  std::shared_ptr<plat::DirectDrawSurface> surface_;
  plat::HDC dc_ = nullptr;
  plat::HRESULT result_;
};

void SetBackground(plat::HDC dc, int32_t back) {
  // Index 0 means no background, so palette entry 0 cannot be used as a background colour.
  if (back != 0) {
    plat::SetBkMode(dc, plat::OPAQUE);
    plat::SetBkColor(dc, GdiColourOf(back));
  } else {
    plat::SetBkMode(dc, plat::TRANSPARENT);
  }
}

// The pen's move after a print of `width` x `height`, wrapping at the
// screen's edges.
void Advance(int32_t width, int32_t height) {
  GdiTextState& g = gGdiTextState;
  g.gdiX += width;
  // Tested after the print, so a text that crosses the edge is not split; only the next one starts
  // lower. On a 640 wide screen, a pen at 600 and a text of 50 give 650, so x becomes 0 and y
  // grows by the height.
  if (g.gdiX >= gDisplayState.width) {
    g.gdiX = 0;
    g.gdiY += height;
    if (g.gdiY >= gDisplayState.height) g.gdiY = 0;
  }
}

plat::HRESULT PrintAtPen(const char* text) {
  GdiTextState& g = gGdiTextState;
  // Runs before this function takes its own context. If the metrics could not be read,
  // metricsReady stays 0 and the next print tries again.
  if (!g.metricsReady) GdiTextInitMetrics();
  SurfaceDc dc(false);
  if (dc.get() == nullptr) return dc.result();
  SetBackground(dc.get(), g.gdiBackColour);
  plat::SelectObject(dc.get(), g.gdiFont);
  plat::SetTextColor(dc.get(), GdiColourOf(g.gdiTextColour));
  const int32_t length = Length(text);
  plat::TextOutA(dc.get(), g.gdiX, g.gdiY, text, length);
  plat::SIZE size;
  // TextOutA's result is not consulted; the pen moves whenever the text can be measured and stays
  // put otherwise.
  if (plat::GetTextExtentPoint32A(dc.get(), text, length, &size)) Advance(size.cx, size.cy);
  plat::SelectObject(dc.get(), plat::GetStockObject(plat::SYSTEM_FONT));
  return plat::DD_OK;
}

// The bitmap fonts' GDI path: the bitmap pen and colours in, the pen back out.
void HandOverPrint(std::string_view text) {
  GdiTextState& g = gGdiTextState;
  TextState& t = gTextState;
  // A string_view need not end in a zero byte, while the GDI functions here find the length with
  // strlen.
  const std::string copy(text);
  const char* previous = g.gdiString;
  g.gdiX = t.textX;
  g.gdiY = t.textY;
  g.gdiTextColour = t.textColour;
  g.gdiBackColour = t.backColour;
  g.gdiString = copy.c_str();
  GdiPrintStringBack();
  // The copy dies on return, so gdiString must not keep pointing at it.
  g.gdiString = previous;
  // Any wrap at the screen's edge comes back with the pen. If no context was had, the bitmap pen
  // gets its own position back unchanged.
  t.textX = g.gdiX;
  t.textY = g.gdiY;
}

void HandOverMeasure(std::string_view text) {
  const std::string copy(text);
  GdiMeasureString(copy.c_str());
}

}  // namespace

plat::COLORREF GdiColourOf(int32_t index) {
  // The mask keeps any index inside the 256 entries: 256 reads entry 0 and -1 reads entry 255.
  const TextPaletteEntry& e = gTextState.textPalette[index & 0xFF];
  return plat::RGB(e.red, e.green, e.blue);
}

bool GdiFontsCreate() {
  // Makes a repeated call release the earlier fonts instead of losing their handles.
  GdiFontsDelete();
  for (int i = 0; i < GDI_FONT_COUNT; ++i) {
    plat::LOGFONTA lf;
    lf.lfHeight = kHeights[i];
    lf.lfCharSet = plat::DEFAULT_CHARSET;
    lf.lfPitchAndFamily = plat::VARIABLE_PITCH;
    gGdiFonts[i] = plat::CreateFontIndirectA(&lf);
    if (gGdiFonts[i] == nullptr) {
      // It is all five fonts or none: those already made are deleted, and the GDI path stays
      // uninstalled.
      GdiFontsDelete();
      return false;
    }
  }
  // Must follow the loop, because the selection copies a handle out of gGdiFonts.
  GdiSelectFontSize(12);
  gFontGdiPath = FontGdiPath{HandOverPrint, HandOverMeasure};
  return true;
}

void GdiFontsDelete() {
  // The path goes first, so bitmap text calls are no longer handed to fonts that are about to
  // vanish.
  gFontGdiPath = FontGdiPath{};
  if (gGdiTextState.gdiFont != nullptr) {
    // gdiFont is a copy of one of the handles deleted below and would otherwise dangle.
    gGdiTextState.gdiFont = nullptr;
    gGdiTextState.gdiFontSize = 0;
  }
  for (plat::HFONT& font : gGdiFonts) {
    if (font != nullptr) plat::DeleteObject(font);
    font = nullptr;
  }
}

void GdiTextStateReset() {
  gGdiTextState = GdiTextState{};
  // The reset has cleared the selected font, so size 12 is chosen again if the fonts exist. The
  // metrics are read afresh at the next print.
  if (gGdiFonts[1] != nullptr) GdiSelectFontSize(12);
}

void GdiSelectFontSize(int32_t size) {
  int index = 1;
  switch (size) {
    case 10: index = 0; break;
    case 14: index = 2; break;
    case 16: index = 3; break;
    case 18: index = 4; break;
    default: index = 1; break;
  }
  gGdiTextState.gdiFont = gGdiFonts[index];
  // Keeps the number asked for, not the size found: 13 selects the -12 font but is stored as 13.
  gGdiTextState.gdiFontSize = size;
}

plat::HRESULT GdiTextInitMetrics() {
  SurfaceDc dc(true);
  if (dc.get() == nullptr) return dc.result();
  plat::SelectObject(dc.get(), gGdiFonts[1]);
  plat::TEXTMETRICA tm;
  if (plat::GetTextMetricsA(dc.get(), &tm)) {
    gGdiTextState.avgCharWidth = tm.tmAveCharWidth;
    gGdiTextState.lineHeight = tm.tmHeight;
    // Set only once the values are in. DD_OK below says that the context was had, so this flag is
    // what tells whether the metrics are valid.
    gGdiTextState.metricsReady = 1;
  }
  plat::SelectObject(dc.get(), plat::GetStockObject(plat::SYSTEM_FONT));
  return plat::DD_OK;
}

plat::HRESULT GdiPrintString(const char* text) { return PrintAtPen(text); }

plat::HRESULT GdiPrintStringBack() { return PrintAtPen(gGdiTextState.gdiString); }

plat::HRESULT GdiPrintChar() {
  GdiTextState& g = gGdiTextState;
  // Must come before the context is taken: GdiTextInitMetrics borrows one from the same primary
  // surface, and DirectDraw normally lends one per surface at a time.
  if (!g.metricsReady) GdiTextInitMetrics();
  SurfaceDc dc(true);
  if (dc.get() == nullptr) return dc.result();
  SetBackground(dc.get(), g.gdiBackColour);
  plat::SelectObject(dc.get(), g.gdiFont);
  plat::SetTextColor(dc.get(), GdiColourOf(g.gdiTextColour));
  plat::TextOutA(dc.get(), g.gdiX, g.gdiY, &g.gdiChar, 1);
  int32_t width = 0;
  // The casts keep bytes above 0x7F from turning into negative character codes where char is
  // signed.
  if (plat::GetCharWidthA(dc.get(), static_cast<uint8_t>(g.gdiChar), static_cast<uint8_t>(g.gdiChar), &width)) {
    Advance(width, g.lineHeight);
  }
  plat::SelectObject(dc.get(), plat::GetStockObject(plat::SYSTEM_FONT));
  return plat::DD_OK;
}

plat::HRESULT GdiCharWidth() {
  SurfaceDc dc(false);
  if (dc.get() == nullptr) return dc.result();
  plat::SelectObject(dc.get(), gGdiTextState.gdiFont);
  const uint8_t c = static_cast<uint8_t>(gGdiTextState.gdiChar);
  plat::GetCharWidthA(dc.get(), c, c, &gGdiTextState.charWidth);
  plat::SelectObject(dc.get(), plat::GetStockObject(plat::SYSTEM_FONT));
  return plat::DD_OK;
}

void GdiMeasureString(const char* text) {
  SurfaceDc dc(false);
  plat::SIZE size{1, 1};
  if (dc.get() != nullptr) {
    plat::SelectObject(dc.get(), gGdiTextState.gdiFont);
    // A failed measurement also gives 1 x 1, so both fields are written on every path.
    if (!plat::GetTextExtentPoint32A(dc.get(), text, Length(text), &size)) size = plat::SIZE{1, 1};
    plat::SelectObject(dc.get(), plat::GetStockObject(plat::SYSTEM_FONT));
  }
  gTextState.measuredWidth = size.cx;
  gTextState.measuredHeight = size.cy;
}

int32_t GdiTextWidth(plat::HDC dc, const char* text) {
  plat::SIZE size;
  // Measures in whatever font the context has selected, so callers select theirs first. On failure
  // the 0 makes centred text start at x itself.
  if (!plat::GetTextExtentPoint32A(dc, text, Length(text), &size)) return 0;
  return size.cx;
}

plat::HRESULT GdiDrawTextCentred(int32_t x, int32_t y, plat::HFONT font, int32_t colour, int32_t back,
                                 const char* text) {
  SurfaceDc dc(false);
  if (dc.get() == nullptr) return dc.result();
  plat::SelectObject(dc.get(), font);
  SetBackground(dc.get(), back);
  plat::SetTextColor(dc.get(), GdiColourOf(colour));
  // Half the width is rounded down: a text 51 wide centred on 320 starts at 295.
  plat::TextOutA(dc.get(), x - GdiTextWidth(dc.get(), text) / 2, y, text, Length(text));
  plat::SelectObject(dc.get(), plat::GetStockObject(plat::SYSTEM_FONT));
  return plat::DD_OK;
}

plat::HRESULT GdiDrawShadowedText() {
  SurfaceDc dc(false);
  if (dc.get() == nullptr) return dc.result();
  const char* text = gGdiTextState.gdiString;
  const int32_t length = Length(text);
  TextState& t = gTextState;
  plat::SelectObject(dc.get(), gGdiTextState.gdiFont);
  plat::SetBkMode(dc.get(), plat::TRANSPARENT);
  plat::SetTextColor(dc.get(), GdiColourOf(233));
  // The shadow goes first so that the text covers it where they overlap; the transparent mode
  // keeps the second pass from erasing it.
  plat::TextOutA(dc.get(), t.textX + 1, t.textY + 1, text, length);
  plat::SetTextColor(dc.get(), GdiColourOf(t.textColour));
  plat::TextOutA(dc.get(), t.textX, t.textY, text, length);
  // Measured while gdiFont is still selected. Only x moves, with no wrap at the screen's edge.
  t.textX += GdiTextWidth(dc.get(), text);
  plat::SelectObject(dc.get(), plat::GetStockObject(plat::SYSTEM_FONT));
  return plat::DD_OK;
}
