// The text drawn over the map each frame: the chat line, the five message
// lines, the centred announcement and the map pings; and the frame-rate
// counter with its text.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/records/packed.h"

// One message line as the keyboard handling stores it: active word, expiry
// time (ms), then two text runs, each {red, green, blue, length n, n bytes}
// with the second right after the first's bytes. Newest last.
struct FEN_PACKED MessageLineSlot {
  uint32_t active;
  uint32_t expiry;
  uint8_t data[256];
};
FEN_RECORD_SIZE(MessageLineSlot, 264);
inline constexpr int MESSAGE_LINE_SLOTS = 5;
extern MessageLineSlot gMessageLineSlots[MESSAGE_LINE_SLOTS];
// Held around every change and every drawing of the message lines: the
// lobby's lines arrive on the window thread while the game thread draws.
extern std::mutex gMessageLineLock;

// The announcement: the current one rests at the target y (the panel top
// - 20) for 5000 ms; a pending one slides up to it and then takes its place.
struct AnnouncementLine {
  bool active = false;
  std::string text;
  int32_t x = 0, y = 0;
  uint32_t time = 0;  // current: when it came to rest; pending: its last slide step
};
struct AnnouncementState {
  AnnouncementLine current, pending;
  int32_t targetY = 0;
};
extern AnnouncementState gAnnouncement;

// Starts a centred announcement sliding up from the bottom of the screen.
void AnnounceText(const char* text);
// Message line 94 + n as the announcement, then the notice sound.
void AnnounceTextLine(int32_t n);
// Re-anchors the announcement to the interface layout (the panel top) and
// closes the chat line; the interface layout calls it when it is set up.
void AnnounceLayoutReset();

// The frame-rate display, off at start, and its two per-second counters
// (simulation steps, drawn frames). A counter runs only while the display is
// on; switched on again it starts a new second and shows what it showed when
// it stopped until that second ends.
extern uint8_t gShowFps;
struct FpsCounter {
  bool running = false;
  uint32_t count = 0, shown = 0, secondStart = 0;
};
extern FpsCounter gFpsSteps, gFpsFrames;
// Counts one simulation step (the game loop, once per step).
void FpsCountStep();

// The frame's text pass: chat line, message lines, announcement, map pings.
void DrawTextOverlay();
// The frame-rate text, while gShowFps is on; counts the drawn frame.
void DrawFpsText();

// Announcement, message lines and counters back to their start (tests).
void TextOverlayReset();
