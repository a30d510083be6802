// The text drawn over the map each frame: the chat line, the five message
// lines, the centred announcement and the map pings; and the frame-rate
// counter with its text.
#pragma once

#include <cstdint>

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

// Starts a centred announcement sliding up from the bottom of the screen.
void AnnounceText(const char* text);
// Message line 94 + n as the announcement, then the notice sound.
void AnnounceTextLine(int32_t n);
// Re-anchors the announcement to the interface layout (the panel top) and
// closes the chat line; the interface layout calls it when it is set up.
void AnnounceLayoutReset();

// The frame-rate display, off at start.
extern uint8_t gShowFps;
// Counts one simulation step (the game loop, once per step).
void FpsCountStep();

// The frame's text pass: chat line, message lines, announcement, map pings.
void DrawTextOverlay();
// The frame-rate text, while gShowFps is on; counts the drawn frame.
void DrawFpsText();

// Announcement, message lines and counters back to their start (tests).
void TextOverlayReset();
