/*
 * Carries a caller-owned page from load to free. Loading publishes the member number for other
 * threads and freeing sets it back to 0; in between, a run alternates a tracking step with a draw
 * until a control is activated. A caller with work of its own per frame loops over the step and
 * the show itself instead of using the run.
 */
#include "game/frontend/menu/front_end_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/frontend/menu/front_end_calls.h"
#include "game/frontend/menu/menu_pages.h"
#include "game/interface/layout_state.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/display_present.h"
#include "w95_lib/input/input_state.h"

std::atomic<uint32_t> gFrontEndPage{0};
std::atomic<uint32_t> gFrontEndPagesOpened{0};

bool FrontEndPageLoad(UiPage& page, std::string_view archive, uint32_t member) {
  UiPageInit(page);
  // An Alt+F4 that ended a game is not a request to leave this page.
  gInputState.quitRequest.store(0, std::memory_order_release);
  if (!UiPageLoadEntry(page, archive, member)) {
    PageLoadFailed();
    return false;
  }
  page.bitmapText = 1;
  UiPageFrameRestart();
  // Counted before the member is stored, so a thread that acquires the new member also sees the
  // new count.
  gFrontEndPagesOpened.fetch_add(1, std::memory_order_acq_rel);
  gFrontEndPage.store(member, std::memory_order_release);
  return true;
}

void FrontEndPageCentre(UiPage& page, bool onGameView) {
  int32_t height = gDisplayState.height;
  if (onGameView) {
    if (gPanelTop == 0) gPanelTop = height;
    height = gPanelTop;
  }
  UiPageCentre(page, gDisplayState.width, height);
}

void FrontEndControlText(UiControl& control, std::string_view text, int32_t narrow, int32_t wide) {
  control.flags |= UI_CONTROL_TEXT;
  control.narrowFontSlot = narrow;
  control.wideFontSlot = wide;
  // One byte is kept for the terminator; longer text is cut by bytes, not characters.
  const size_t n = std::min(text.size(), sizeof control.text - 1);
  std::memcpy(control.text, text.data(), n);
  control.text[n] = '\0';
}

bool FrontEndPageStep(UiPage& page, int32_t& control) {
  int32_t state = 0;
  const bool activated = UiPageTrack(page, control, state);
  // With no leaveProgram entry set, the request has no effect here and the step still returns its
  // result.
  if (gInputState.quitRequest.load(std::memory_order_acquire) != 0) FrontEndCall(&FrontEndCalls::leaveProgram);
  return activated;
}

void FrontEndPageShow(UiPage& page) {
  if (!UiPageFrameDue()) {
    UiPageWaitForFrameOrInput();
    return;
  }
  UiPageDraw(page, nullptr);
  DisplayPresentFrame();
}

int32_t FrontEndPageRun(UiPage& page) {
  int32_t control = 0;
  while (!FrontEndPageStep(page, control)) FrontEndPageShow(page);
  return control;
}

void FrontEndPageFree(UiPage& page) {
  UiPageFree(page);
  gFrontEndPage.store(0, std::memory_order_release);
}
