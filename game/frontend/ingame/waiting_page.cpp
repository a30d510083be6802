// The waiting page that the in-game transport opens while players keep the
// game waiting: who is behind, the wait budget each has left, and the drop
// of those whose budget is used up.
#include <cstring>
#include <string>

#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_page_run.h"
#include "w95_lib/text/line_fill.h"
#include "w95_lib/text/text_tables.h"
#include "world/state/player_setup_block.h"
#include "game/frontend/ingame/slot_types.h"

namespace {
constexpr int32_t kDrop = 1;
constexpr uint32_t kWaitLine = 240;

// The players the game waits for.
bool Waited(uint32_t p) {
  const int32_t type = gPlayerSlots.types[p];
  return type != kSlotComputer && type != kSlotNoPlayer && gInGameCalls.waitingBehind(p);
}

// Rows are packed, not tied to player numbers: with players 2 and 5 waited for, player 2 gets
// picture 9 and text 2, player 5 picture 10 and text 3. The fixed part is the sprite, 4 plus the
// player number.
void Refresh(UiPage& page) {
  bool budgetGone = false;
  uint32_t n = 0;
  for (uint32_t p = 0; p < 8; ++p) {
    if (!Waited(p)) continue;
    const uint32_t ms = gInGameCalls.waitBudgetMs(p);
    if (ms == 0) budgetGone = true;
    const int32_t picture = 9 + static_cast<int32_t>(n), line = 2 + static_cast<int32_t>(n);
    InGameSprites(page, picture, -1, -1, -1, 4 + static_cast<int32_t>(p));
    InGameEnable(page, picture, false);
    // Reads at most 20 bytes, so a name that fills them without a terminator is still bounded.
    const std::string name(gPlayerSlots.names[p], strnlen(gPlayerSlots.names[p], 20));
    // Whole seconds, rounded down: 999 ms left shows as 0 although that budget is not yet used up.
    InGameText(page, line,
               FillLine(gMessageLines.Line(kWaitLine), {std::string_view(name), ms / 1000}).c_str(),
               4, 4);
    InGameEnable(page, line, false);
    if (line < static_cast<int32_t>(page.controls.size())) page.controls[line].colourDisabled = 1;
    ++n;
  }
  for (; n < 7; ++n) {
    InGameHide(page, 9 + static_cast<int32_t>(n));
    InGameHide(page, 2 + static_cast<int32_t>(n));
  }
  // Only a disabled button is enabled, so the refresh of a later step leaves its hover or pressed
  // state alone.
  if (budgetGone && kDrop < static_cast<int32_t>(page.controls.size()) && page.controls[kDrop].state == UI_STATE_DISABLED)
    InGameEnable(page, kDrop, true);
}
}  // namespace

void WaitingPageOpen() {
  if (!InGameSlotOpen(kInGameWaiting)) return;
  UiPage& page = gInGamePages[kInGameWaiting].page;
  page.bitmapText = 1;  // switch on texts
  InGameGamePalette(page, 4, 8);
  // Must come before the refresh, which enables the button again at once if a budget is already 0.
  InGameEnable(page, kDrop, false);
  Refresh(page);
}

bool WaitingPageStep() {
  if (!gInGamePages[kInGameWaiting].open) return false;
  UiPage& page = gInGamePages[kInGameWaiting].page;
  Refresh(page);
  InGamePageCursor();
  int32_t control = -1, state = 0;
  return UiPageTrack(page, control, state) && control == kDrop;
}

void WaitingPageClose() { InGameSlotClose(kInGameWaiting); }

// Asks for the budgets afresh instead of relying on what the page last showed. Players 1 and 3 at
// 0 give the mask 10; with nobody at 0 a mask of 0 is still sent.
void WaitingPageDrop() {
  uint32_t mask = 0;
  for (uint32_t p = 0; p < 8; ++p)
    if (Waited(p) && gInGameCalls.waitBudgetMs(p) == 0) mask |= 1u << p;
  gInGameCalls.dropSend(mask);
}
