// The display layer: mode sets, the copy of the back surface to the screen,
// clearing, fading, the screen-save stack. State in display_state.h; result
// codes and their names in platform/display/dd_results.h and
// direct_draw_error_name.h; blend tables in blend_tables.h.
//
// Threads: DisplayInit and DisplayShutdown run on the window thread at start
// and exit, DisplayRestoreIfLost on the window thread on activation; later mode
// sets, flips, clears, fades and the save stack run on the game thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/display/dd_results.h"
#include "platform/win/win_types.h"
#include "w95_lib/display/display_state.h"

// Sets every colour constant of gDisplayState for 5-5-5 (`is555`) or 5-6-5
// pixels and builds the blend tables, with no display: for tools that draw
// into pictures of their own.
void DisplaySetColourLayout(bool is555);

// Creates the display object and sets the mode stored in gDisplayState.
// On a failed mode set names the failure in lastErrorName and shuts down.
plat::HRESULT DisplayInit(plat::HWND window);

// Releases the back and primary surfaces and clears `ready`; the display
// object stays.
void DisplayShutdown(plat::HWND window);

// Rebuilds both surfaces for width x height (windowed or full screen as
// gDisplayState.windowed says), derives the colour constants from the
// primary's pixel format, builds the blend tables and the row table, runs the
// program's ScreenSetupForMode and marks the display ready. -1 without a
// display object; a failing call's result otherwise (the display is then shut
// down).
plat::HRESULT DisplaySetMode(plat::HWND window, int32_t width, int32_t height, int32_t bitsPerPixel);

// Fills the back surface and then the primary with colour 0.
void DisplayClear();

// Copies the back surface to the primary. Nothing unless ready. A busy copy is
// tried again; a lost primary is restored and this frame is not shown. Every
// flip is first a waiting point of the calling thread (plat::WaitPoint), with
// no lock held: a suspended game thread stops here, and a stopped one ends.
void DisplayFlip();
// The flip's copy alone, for a present of its own that passed its waiting
// point before it began (the cursor's present), so that a held thread is
// never held in the middle of a present.
void DisplayFlipCopy();

// On activation: restores a lost primary and presents the frame again.
void DisplayRestoreIfLost();

// The present as code below the cursor module reaches it (this layer's
// DisplayRestoreIfLost on the window thread, the movie player on the game
// thread): DisplayFlip until the cursor module installs DisplayPresentFrame,
// which also draws the cursor and takes screen shots. Everything above the
// cursor module calls DisplayPresentFrame itself. Installed on the game
// thread and read on the window thread, so it is read and written atomically.
extern std::atomic<void (*)()> gDisplayPresentFrame;

// Fades the back surface to black in 32 steps, presenting each.
void ScreenFadeOut();

// Pushes a copy of the back surface onto the screen-save stack; pops the
// latest copy back onto the back surface.
void ScreenPushCopy();
void ScreenPopCopy();
