// The in-game tooltip: a framed text box above an anchor point that explains
// the button, the item on the map or the resource cell the pointer rests on,
// shown once the pointer has rested 1000 ms on things of one kind or at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TooltipState {
  uint32_t kind = 0;       // 0-24; 0 shows nothing
  uint32_t startTime = 0;  // ms, when the kind was set
  int32_t x = 0, y = 0;    // the anchor
};
extern TooltipState gTooltip;

inline constexpr uint32_t TOOLTIP_DELAY_MS = 1000;

// What a box shows; its layout by which parts are set: a single line (the
// title), several lines, two lines (the title and the requirement line) or
// rich (title, an optional second line, the non-zero values 1-4 with their
// cost icons).
struct TooltipContent {
  enum Kind { None, Single, Lines, Two, Rich } kind = None;
  std::string title, second, requirement;
  std::vector<std::string> lines;
  int32_t values[5] = {};
};
// The content of a kind for the hovered button or object.
TooltipContent TooltipContentOf(uint32_t kind);

// Takes the anchor; a new kind restarts the delay, the same kind keeps it.
void TooltipSet(uint32_t kind, int32_t x, int32_t y);
// Takes kind and anchor for the next draw to show at once.
void TooltipShowNow(uint32_t kind, int32_t x, int32_t y);
// Draws the box once the delay has passed.
void TooltipDraw();
void TooltipReset();
