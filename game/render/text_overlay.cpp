#include "game/render/text_overlay.h"

#include <cstring>
#include <string>

#include "game/render/render_calls.h"
#include "game/render/render_screen.h"
#include "platform/clock/clock.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/gdi/gdi_text.h"
#include "w95_lib/text/text_tables.h"
#include "world/services/map_pings.h"
#include "world/state/map_header_block.h"

MessageLineSlot gMessageLineSlots[MESSAGE_LINE_SLOTS];
std::mutex gMessageLineLock;
AnnouncementState gAnnouncement;
uint8_t gShowFps = 0;
FpsCounter gFpsSteps, gFpsFrames;

namespace {

constexpr int32_t kTextFont = 4;          // narrow slot of the overlay's texts
constexpr int32_t kFpsWideFont = 3, kFpsNarrowFont = 1;
constexpr int32_t kTextColour = 1;
constexpr int32_t kLeft = 20;
constexpr uint32_t kSlideStepMs = 10;
constexpr uint32_t kRestMs = 5000;
constexpr uint32_t kFpsSecondMs = 1000;
constexpr uint32_t kAnnounceLineBase = 94;
constexpr uint32_t kChatTargetLineBase = 38;
constexpr int32_t kChatTargetColours[5] = {0x11, 0x41, 0x09, 0x01, 0x01};

// One more event; a second that has run out shows its count and starts anew.
void Count(FpsCounter& counter, uint32_t now) {
  if (!counter.running) {
    counter.running = true;
    counter.count = 0;
    counter.secondStart = now;
  }
  ++counter.count;
  if (plat::TimeReached(now, counter.secondStart + kFpsSecondMs)) {
    counter.shown = counter.count;
    counter.count = 0;
    counter.secondStart = now;
  }
}

uint32_t Now() { return plat::ActiveClock().Now(); }

int32_t PanelTop() {
  return gRenderFrameCalls.panelTop ? gRenderFrameCalls.panelTop() : RenderScreenHeight();
}

// One piece of text at the text pen with its one-pixel shadow; the pen moves
// on past it.
void DrawPiece(const char* text, int32_t colour) {
  gGdiTextState.gdiString = text;
  gTextState.textColour = colour;
  GdiDrawShadowedText();
}

void MovePen(int32_t x, int32_t y) {
  gTextState.textX = x;
  gTextState.textY = y;
}

void DrawChatLine(int32_t panelTop) {
  if (!gRenderFrameCalls.chatLine) return;
  const ChatLineView chat = gRenderFrameCalls.chatLine();
  if (!chat.open) return;
  MovePen(kLeft, panelTop - 20);
  if (chat.target >= 0 && chat.target < 5)
    DrawPiece(gMessageLines.Line(kChatTargetLineBase + chat.target), kChatTargetColours[chat.target]);
  if (chat.text) DrawPiece(chat.text, kTextColour);
  if (chat.composition && chat.composition[0] != 0) DrawPiece(chat.composition, kTextColour);
  if ((gMapHeaderBlock.tick & 4) == 0) DrawPiece("_", kTextColour);
}

// A text run of a message line: {red, green, blue, length n, n bytes}. The
// run is read only inside the slot's bytes, and its text ends at its NUL, at
// n bytes or at the end of the slot, whichever comes first. Returns the
// offset after the run, or 0 when its head does not fit the slot.
size_t DrawMessageRun(const MessageLineSlot& slot, size_t at) {
  const size_t size = sizeof slot.data;
  if (at + 4 > size) return 0;
  const uint8_t* run = slot.data + at;
  const size_t length = std::min<size_t>(run[3], size - at - 4);
  if (length != 0) {
    char text[sizeof slot.data + 1];
    std::memcpy(text, run + 4, length);
    text[length] = 0;
    DrawPiece(text, TextSetCustomColour(run[0], run[1], run[2]));
  }
  return at + 4 + length;
}

void DrawMessageLines(int32_t panelTop, uint32_t now) {
  std::lock_guard guard(gMessageLineLock);
  for (int i = 0; i < MESSAGE_LINE_SLOTS; ++i) {
    MessageLineSlot& slot = gMessageLineSlots[i];
    if (slot.active == 0) continue;
    if (plat::TimeReached(now, slot.expiry)) slot.active = 0;  // drawn this one last time
    MovePen(kLeft, panelTop - 150 + 20 * i);
    const size_t second = DrawMessageRun(slot, 0);
    if (second != 0) DrawMessageRun(slot, second);
  }
}

void DrawAnnouncement(uint32_t now) {
  AnnouncementState& o = gAnnouncement;
  AnnouncementLine& p = o.pending;
  if (p.active) {
    if (p.y != o.targetY) {
      MovePen(p.x, p.y);
      DrawPiece(p.text.c_str(), kTextColour);
      // One step for every 10 ms passed, however far apart the frames are.
      for (; plat::TimeReached(now, p.time + kSlideStepMs) && p.y != o.targetY; p.time += kSlideStepMs) {
        const int32_t distance = p.y - o.targetY;
        // Halfway up and one more; a text that starts above its target (a
        // screen without a panel) goes straight to it instead of drifting off.
        p.y = distance > 0 ? p.y - (distance / 2 + 1) : o.targetY;
      }
    } else {
      o.current = p;
      o.current.time = now;
      p = AnnouncementLine{};
    }
  }
  AnnouncementLine& c = o.current;
  if (!c.active) return;
  if (plat::TimeReached(now, c.time + kRestMs)) {
    c = AnnouncementLine{};
    return;
  }
  MovePen(c.x, o.targetY);
  DrawPiece(c.text.c_str(), kTextColour);
}

// The x that centres `text` in the overlay's font on the screen.
int32_t CentredX(const char* text) {
  FontSelectNarrow(kTextFont);
  FontMeasureString(text);
  return (RenderScreenWidth() - gTextState.measuredWidth) / 2;
}

}  // namespace

void AnnounceText(const char* text) {
  if (text == nullptr) return;
  AnnouncementState& o = gAnnouncement;
  AnnouncementLine& p = o.pending;
  p.active = true;
  p.text = text;
  p.x = CentredX(text);
  p.y = RenderScreenHeight() - 2 * gTextState.measuredHeight;
  p.time = Now();
  if (o.current.active && o.current.text == p.text) o.current = AnnouncementLine{};
}

void AnnounceTextLine(int32_t n) {
  AnnounceText(gMessageLines.Line(kAnnounceLineBase + static_cast<uint32_t>(n)));
  if (gRenderFrameCalls.requestNoticeSound) gRenderFrameCalls.requestNoticeSound();
}

void AnnounceLayoutReset() {
  AnnouncementState& o = gAnnouncement;
  o.targetY = PanelTop() - 20;
  o.pending.y = o.targetY;
  if (gRenderFrameCalls.chatLineClose) gRenderFrameCalls.chatLineClose();
  if (o.current.active) o.current.x = CentredX(o.current.text.c_str());
  if (o.pending.active) o.pending.x = CentredX(o.pending.text.c_str());
}

void FpsCountStep() {
  if (!gShowFps) {
    gFpsSteps.running = false;
    return;
  }
  Count(gFpsSteps, Now());
}

void DrawTextOverlay() {
  const uint32_t now = Now();
  const int32_t panelTop = PanelTop();
  gAnnouncement.targetY = panelTop - 20;
  FontSelectNarrow(kTextFont);
  DrawChatLine(panelTop);
  DrawMessageLines(panelTop, now);
  DrawAnnouncement(now);
  MapPingsUpdate();
}

void DrawFpsText() {
  if (!gShowFps) {
    gFpsFrames.running = false;
    return;
  }
  Count(gFpsFrames, Now());
  const std::string text =
      std::to_string(gFpsSteps.shown) + " Game FPS, " + std::to_string(gFpsFrames.shown) + " Screen FPS";
  FontSelectWide(kFpsWideFont);
  FontSelectNarrow(kFpsNarrowFont);
  gTextState.textColour = kTextColour;
  MovePen(RenderScreenWidth() / 2, 10);
  FontDrawStringCentred(text.c_str());
}

void TextOverlayReset() {
  gAnnouncement = AnnouncementState{};
  gFpsSteps = FpsCounter{};
  gFpsFrames = FpsCounter{};
  {
    std::lock_guard guard(gMessageLineLock);
    std::memset(gMessageLineSlots, 0, sizeof gMessageLineSlots);
  }
  gShowFps = 0;
}
