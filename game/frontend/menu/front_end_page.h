// What every front-end page does alike: load its member (a failed load is
// fatal), centre, set a control's text, and run until a control is
// activated. Alt+F4 on a page ends the program.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "w95_lib/ui_page/ui_page.h"

// The member of the page on screen, 0 when none (the replay offer page shows
// its own member of its archive). Read by tests from other threads.
extern std::atomic<uint32_t> gFrontEndPage;
// Pages loaded so far: tells a page shown again from the one before it.
extern std::atomic<uint32_t> gFrontEndPagesOpened;

// Loads `member` of `archive` into a fresh page with the text switch on;
// a failed load goes to PageLoadFailed and returns false.
bool FrontEndPageLoad(UiPage& page, std::string_view archive, uint32_t member);
// Centres the page on the screen, or on the game view above the interface
// panel (the screen height while that is still 0, stored as it).
void FrontEndPageCentre(UiPage& page, bool onGameView);
// Sets a control's text with its fonts (the text cut to what it holds).
void FrontEndControlText(UiControl& control, std::string_view text, int32_t narrow, int32_t wide);
// One tracking step: true when a control was activated (`control` names it).
// A quit request (Alt+F4) ends the program.
bool FrontEndPageStep(UiPage& page, int32_t& control);
// Draws the page and presents the frame when a display frame is due;
// between frames waits a little for one or for input.
void FrontEndPageShow(UiPage& page);
// Steps, draws and presents until a control is activated.
int32_t FrontEndPageRun(UiPage& page);
// Frees the page; no page is on screen afterwards.
void FrontEndPageFree(UiPage& page);
