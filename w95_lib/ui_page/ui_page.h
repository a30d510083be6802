// UI pages: the game's front-end screens. A page is loaded from an archive
// member (ui_page_format.h) into the global palette, sprite and sound stores,
// centred, drawn into the back surface and tracked over the input event ring:
// hover and press states, hot characters and keys, text fields, sliders, the
// controls' sounds and animated controls played from movies kept in memory.
//
// Loading appends to the stores and freeing truncates them back to the marks
// noted before loading, so pages nest like a stack: a page is freed before
// anything loaded earlier is. A control names page sprites, sounds and raw
// blocks by their number within the page; a number the page did not load
// draws or plays nothing.
//
// The screens that own a page load it, adjust its controls, run it (modally,
// or a step at a time from their own loop), read which control was activated,
// and free it. Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/media/movie.h"
#include "platform/win/gdi/dc.h"
#include "w95_lib/ui_page/ui_page_format.h"

// What the page keeps beside a control record: its open movie.
struct UiControlAnimation {
  std::unique_ptr<plat::media::Movie> movie;
};

struct UiPage {
  UiPage() = default;
  ~UiPage();
  UiPage(const UiPage&) = delete;
  UiPage& operator=(const UiPage&) = delete;

  int32_t chunkCount = 0;
  int32_t controlCount = 0;
  std::vector<UiControl> controls;
  std::vector<UiControlAnimation> animations;  // indexed like `controls`

  int32_t pressedControl = -1;
  // The slider being held: its control, the part pressed (UI_SLIDER_) and the
  // time of its last step.
  int32_t sliderActive = 0;
  int32_t sliderControl = -1;
  int32_t sliderPart = 0;
  uint32_t sliderTime = 0;
  // Typing into a text field.
  int32_t textEntry = 0;
  int32_t textControl = -1;
  // 1 after the lead byte of a double-byte character went in (its trail byte
  // comes next); 2 after one was refused for want of room (its trail byte is
  // dropped too).
  int32_t textLeadState = 0;

  // Store counts noted before loading (-1 when nothing is held), and how many
  // palettes, sprites and sounds the page loaded above them.
  int32_t paletteMark = -1;
  int32_t spriteMark = -1;
  int32_t soundMark = -1;
  int32_t paletteCount = 0;
  int32_t spriteCount = 0;
  int32_t soundCount = 0;

  std::array<std::vector<uint8_t>, UI_PAGE_MAX_RAW_BLOCKS> rawBlocks;  // each with its size
  int32_t rawBlockCount = 0;

  int32_t movieSoundReady = 0;
  // Set by the owner: control texts are drawn with the bitmap fonts instead
  // of the device context's GDI text.
  int32_t bitmapText = 0;
};

// An empty page: no controls, nothing held, no flags (a page that held
// something is freed first).
void UiPageInit(UiPage& page);
// Frees what the page holds.
void UiPageDestroy(UiPage& page);

// Loads the page file of an archive member through the process-wide archive
// reader (which names the member afterwards, for the fatal report). Palette
// chunks become palettes and the current colour table of the sprite chunks
// after them; WAVE chunks become static sound slots, or are passed over while
// sound is not ready. On failure everything loaded is released.
bool UiPageLoadEntry(UiPage& page, std::string_view archivePath, uint32_t member);

// Releases what the page loaded: the stores back to their marks, the open
// movies, the raw blocks and the controls.
void UiPageFree(UiPage& page);

// Moves every control so that control 0 is centred on the screen.
void UiPageCentre(UiPage& page, int32_t screenWidth, int32_t screenHeight);

// One input step. Runs the music controller, then handles one pending input
// event, or without one updates the hover states and a held slider; sleeps
// 1 ms. True when a control was activated: `controlIndex` names it. Every
// state change is reported in `newState`; both are left alone otherwise.
bool UiPageTrack(UiPage& page, int32_t& controlIndex, int32_t& newState);

// Draws every control into the back surface. Control texts go through the
// bitmap fonts when `bitmapText` is set, otherwise through `dc` (none: texts
// are not drawn).
void UiPageDraw(UiPage& page, plat::HDC dc);

// Tracks until a control is activated, drawing and presenting the page once
// a display frame (UiPageFrameDue).
void UiPageRunModal(UiPage& page, int32_t& controlIndex, int32_t& newState);

// Whether a page loop draws on this pass: once kUiPageFrameMs have passed
// since the last frame it drew (then the next frame's time starts). The
// passes between frames only track the input, each sleeping its
// millisecond, so a page left open waits instead of drawing the same
// picture a thousand times a second.
inline constexpr uint32_t kUiPageFrameMs = 16;
bool UiPageFrameDue();
// The next UiPageFrameDue is true: a page just opened is drawn at once.
void UiPageFrameRestart();
// Between frames: returns at once when an input event waits, else sleeps
// towards the next frame, at most kUiPageIdleStepMs, so that a page left
// open wakes a few hundred times a second instead of a thousand.
inline constexpr uint32_t kUiPageIdleStepMs = 4;
void UiPageWaitForFrameOrInput();
