#include <cstring>

#include "platform/media/byte_source.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/message_pump.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/movie/movie_player.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/ui_page/ui_page.h"
#include "w95_lib/ui_page/ui_page_parts.h"

namespace {

constexpr uint16_t kFrameColour = 0xFFFF;

void DrawPageSprite(const UiPage& page, int32_t n, int32_t x, int32_t y) {
  const int32_t index = UiPageSpriteIndex(page, n);
  if (index >= 0) BlitSpriteRle(index, x, y);
}

int32_t StateSprite(const UiControl& c) {
  switch (c.state) {
    case UI_STATE_NORMAL:
      return c.spriteNormal;
    case UI_STATE_HOVER:
      return c.spriteHover;
    case UI_STATE_PRESSED:
      return c.spritePressed;
    case UI_STATE_DISABLED:
      return c.spriteDisabled;
    default:
      return -1;
  }
}

int32_t StateColour(const UiControl& c) {
  switch (c.state) {
    case UI_STATE_DISABLED:
      return c.colourDisabled & 0xFF;
    case UI_STATE_NORMAL:
      return c.colourNormal & 0xFF;
    case UI_STATE_PRESSED:
      return c.colourPressed & 0xFF;
    default:  // hover, and state 3
      return c.colourHover & 0xFF;
  }
}

// The slider along its own axis: the track after the decrease arrow, the two
// arrows (held forms while held) and the thumb at the value.
void DrawSlider(const UiPage& page, const UiControl& c) {
  const UiSliderLayout s = UiSliderLayoutOf(page, c);
  auto at = [&](int32_t along, int32_t sprite) {
    if (s.vertical) {
      DrawPageSprite(page, sprite, c.left, along);
    } else {
      DrawPageSprite(page, sprite, along, c.top);
    }
  };
  at(s.trackStart, c.spriteTrack);
  at(s.low, c.sliderAction == UI_SLIDER_DECREASE ? c.spriteDecreaseHeld : c.spriteDecrease);
  at(s.trackEnd, c.sliderAction == UI_SLIDER_INCREASE ? c.spriteIncreaseHeld : c.spriteIncrease);
  at(UiSliderThumbAt(c, s), c.spriteThumb);
}

// Copies the movie's current picture to (x, y) of the back surface; a lost
// surface is restored once, and a surface that cannot be locked skips the copy.
void CopyToBack(plat::media::Movie& movie, int32_t x, int32_t y) {
  DisplayState& d = gDisplayState;
  if (!d.backSurface) return;
  plat::SurfaceDesc desc;
  plat::HRESULT r = d.backSurface->Lock(nullptr, &desc, plat::DDLOCK_WAIT);
  if (r == plat::DDERR_SURFACELOST) {
    r = d.backSurface->Restore();
    if (r == plat::DD_OK) r = d.backSurface->Lock(nullptr, &desc, plat::DDLOCK_WAIT);
  }
  d.lastResult = r;
  if (r != plat::DD_OK) return;
  const auto layout = d.is555 ? plat::media::PixelLayout::k555 : plat::media::PixelLayout::k565;
  movie.CopyToBuffer(desc.surface, static_cast<size_t>(desc.pitch), desc.width, desc.height, x, y, layout);
  d.backSurface->Unlock(nullptr);
}

// The control's movie: opened from its raw block at the first draw, moved on
// a frame whenever one is due, and copied to the control's corner. At the end
// the movie stays on its last frame (`animationHold`) or starts again.
void DrawAnimation(UiPage& page, size_t i) {
  const UiControl& c = page.controls[i];
  UiControlAnimation& a = page.animations[i];
  page.movieSoundReady = 1;
  if (!a.movie) {
    if (c.animationBlock < 0 || c.animationBlock >= page.rawBlockCount) return;
    const std::vector<uint8_t>& block = page.rawBlocks[static_cast<size_t>(c.animationBlock)];
    a.movie = plat::media::Movie::Open(plat::media::MemoryViewSource(block), SoundMixer());
    if (!a.movie) return;
    a.movie->SetVolume(plat::media::kMovieVolumeNormal);
    a.movie->SetPan(plat::media::kMoviePanCentre);
  }
  // What the main window has waiting to be painted turns black and valid
  // before the frame: only the window thread paints windows.
  plat::CallOnWindowThread(gAppContext.mainWindow, PaintBlack);
  plat::media::Movie& m = *a.movie;
  if (!m.Wait()) {
    // Past the last frame only when looping: the movie starts again.
    if (m.currentFrame() > m.frameCount()) m.GoToFirstFrame();
    m.DoFrame();
    if (m.currentFrame() < m.frameCount() || c.animationHold == 0) m.NextFrame();
  }
  CopyToBack(m, c.left, c.top);
}

void DrawText(const UiPage& page, const UiControl& c, plat::HDC dc) {
  if (page.bitmapText) {
    TextState& t = gTextState;
    t.backColour = 0;
    t.textColour = StateColour(c);
    const int32_t x = c.left + c.textDx;
    t.textX = x;
    t.textY = c.top + c.textDy;
    FontSelectNarrow(c.narrowFontSlot);
    FontSelectWide(c.wideFontSlot);
    if (std::strchr(c.text, '\r') != nullptr) {
      const char* p = c.text;
      int32_t y = t.textY;
      while (*p != '\0') {
        t.textX = x;
        t.textY = y;
        p = FontDrawLine(p);
        y += t.narrowFont.height + 2;
      }
    } else {
      FontDrawString(c.text);
    }
  } else if (dc != nullptr) {
    plat::TextOutA(dc, c.left, c.top, c.text, static_cast<int32_t>(std::strlen(c.text)));
  }
}

}  // namespace

void UiPageDraw(UiPage& page, plat::HDC dc) {
  for (size_t i = 0; i < page.controls.size(); ++i) {
    const UiControl& c = page.controls[i];
    if (c.flags & UI_CONTROL_STATE_SPRITES) DrawPageSprite(page, StateSprite(c), c.left, c.top);
    if (c.flags & UI_CONTROL_SLIDER) DrawSlider(page, c);
    if (c.flags & UI_CONTROL_ANIMATION) DrawAnimation(page, i);
    if (c.flags & UI_CONTROL_TEXT) DrawText(page, c, dc);
    if (c.flags & UI_CONTROL_FRAME) DrawRect(c.left, c.top, c.right - c.left, c.bottom - c.top, kFrameColour);
  }
}
