// The input method around the chat line: menus and play keep it in
// alphanumeric mode so that letter keys are hotkeys; the chat line brings
// back the player's native-language mode while it is open, and remembers it
// when it closes. The composition in progress is kept for the chat line's
// drawing.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win/win_types.h"

// The native-language bit last read from the input method, and the one to set.
extern uint32_t gImeNativeMode;
extern uint32_t gImeWantedMode;
// Written by the window thread's composition messages, read by the drawing.
extern std::atomic<uint8_t> gImeComposing;  // 1 while a character is being composed
extern std::atomic<uint8_t> gImeChar[2];    // its lead byte and trail byte

// Reads the native bit of the main window's input method into gImeNativeMode.
void ImeGetNativeMode();
// Sets the native bit of the main window's input method to gImeWantedMode,
// the sentence mode kept.
void ImeSetNativeMode();
// WM_IME_COMPOSITION of the main window: composing while lParam carries the
// composition string; the character from wParam (lead byte in bits 8-15).
void ImeComposition(plat::WPARAM wParam, plat::LPARAM lParam);

// The three uses: alphanumeric for menus and play; the chat line opening
// (the remembered mode back) and closing (the mode remembered, then
// alphanumeric).
void ImeAlphanumeric();
void ImeChatOpened();
void ImeChatClosed();

// The character being composed as a CP949 string, empty when none.
struct ImeCompositionText {
  char bytes[3] = {};
};
ImeCompositionText ImeComposingText();

// Every word back to its start value (tests).
void ImeStateReset();
