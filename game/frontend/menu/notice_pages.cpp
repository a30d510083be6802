#include "game/frontend/menu/front_end_calls.h"
#include "game/frontend/menu/front_end_page.h"
#include "game/frontend/menu/menu_pages.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_recorder.h"
#include "game/ui/panel/tooltips.h"
#include "platform/win/win_types.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/text/text_tables.h"

namespace {

constexpr uint32_t kContinueMember = 99, kOutcomeMember = 101;
constexpr uint32_t kReplayWindows = plat::WM_USER + 9;
constexpr intptr_t kReplaySaveWindow = 0, kReplayListWindow = 2;
constexpr uint32_t kLastResult = 3;

enum class Placing { kGameView, kWhereItLies };

// Loads, places, runs and frees a page whose controls only close it.
uint32_t RunClosingPage(uint32_t member, Placing placing, void (*adjust)(UiPage&)) {
  UiPage page;
  if (!FrontEndPageLoad(page, content::kInterfaceArchive, member)) return 0;
  if (placing == Placing::kGameView) FrontEndPageCentre(page, true);
  if (adjust) adjust(page);
  FrontEndPageRun(page);
  FrontEndPageFree(page);
  return 0;
}

// The hand-over to a replay window with the screen cleared around it.
void OpenReplayWindow(intptr_t which) {
  CursorHide();
  DisplayClear();
  FrontEndCall(&FrontEndCalls::handOver, kReplayWindows, which);
  DisplayClear();
}

uint32_t gOutcomeResult = 0;

}  // namespace

uint32_t OutcomePage(uint32_t result) {
  if (result > kLastResult) return 0;
  CursorSetImage(0);
  TooltipReset();
  gOutcomeResult = result;
  return RunClosingPage(kOutcomeMember, Placing::kGameView, [](UiPage& page) {
    // Controls 2-5 hold the four outcome pictures; only the result's shows.
    for (int32_t c = 2; c <= 5 && c < page.controlCount; ++c) {
      UiControl& control = page.controls[static_cast<size_t>(c)];
      control.flags = c == 2 + static_cast<int32_t>(gOutcomeResult) ? control.flags | UI_CONTROL_STATE_SPRITES
                                                                    : control.flags & ~UI_CONTROL_STATE_SPRITES;
    }
  });
}

uint32_t ReplayEndPage() {
  return RunClosingPage(content::kReplayEndPage, Placing::kGameView, [](UiPage& page) {
    if (page.controlCount <= 2) return;
    const char* line = gMessageLines.Line(LINE_REPLAY_END);
    FrontEndControlText(page.controls[2], line ? line : "", 2, 3);
  });
}

// Over the result screen, placed as it lies so that the standings stay in
// view.
uint32_t ContinuePage() { return RunClosingPage(kContinueMember, Placing::kWhereItLies, nullptr); }

uint32_t ReplaySavePage() {
  UiPage page;
  if (!FrontEndPageLoad(page, content::kPanelExtrasArchive, content::kReplayOfferPage)) return 0;
  while (FrontEndPageRun(page) == 1) {
    // The replay save window over a cleared screen, the page's screen kept.
    ScreenPushCopy();
    OpenReplayWindow(kReplaySaveWindow);
    ScreenPopCopy();
    CursorShow();
    // A save closes the recording: there is nothing left to save, and the
    // question is not asked again. A cancelled save asks it again.
    if (!ReplayRecording()) break;
  }
  FrontEndPageFree(page);
  return 0;
}

bool ReplayListOpen() {
  OpenReplayWindow(kReplayListWindow);
  CursorShow();
  return gReplayPlaying.load(std::memory_order_acquire);
}
