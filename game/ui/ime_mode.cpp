/*
 * Moves the input method's native bit between a remembered word and a wanted word, and passes the
 * composed character to the drawing through atomics. Opening the chat line copies the remembered
 * word to the wanted one and applies it; closing reads the live bit back, then clears it.
 */
#include "game/ui/ime_mode.h"

#include "platform/win/input_method.h"
#include "platform/win/messages.h"
#include "w95_lib/app/app_context.h"

uint32_t gImeNativeMode = 0;
uint32_t gImeWantedMode = 0;
std::atomic<uint8_t> gImeComposing{0};
std::atomic<uint8_t> gImeChar[2] = {0, 0};

void ImeGetNativeMode() {
  const plat::HWND window = gAppContext.mainWindow;
  const plat::HIMC context = plat::ImmGetContext(window);
  uint32_t conversion = 0, sentence = 0;
  // When the query fails, the mode remembered earlier stays.
  if (plat::ImmGetConversionStatus(context, &conversion, &sentence)) gImeNativeMode = conversion & plat::IME_CMODE_NATIVE;
  plat::ImmReleaseContext(window, context);
}

void ImeSetNativeMode() {
  const plat::HWND window = gAppContext.mainWindow;
  const plat::HIMC context = plat::ImmGetContext(window);
  uint32_t conversion = 0, sentence = 0;
  // The current status is read first because only the native bit is replaced; the other conversion
  // bits are written back unchanged.
  if (plat::ImmGetConversionStatus(context, &conversion, &sentence))
    plat::ImmSetConversionStatus(context, (conversion & ~plat::IME_CMODE_NATIVE) | gImeWantedMode, sentence);
  plat::ImmReleaseContext(window, context);
}

void ImeComposition(plat::WPARAM wParam, plat::LPARAM lParam) {
  gImeComposing.store((lParam & plat::GCS_COMPSTR) ? 1 : 0, std::memory_order_release);
  // A wParam of 0xB0A1 gives 0xB0 here and 0xA1 below.
  gImeChar[0].store(static_cast<uint8_t>(wParam >> 8), std::memory_order_relaxed);
  gImeChar[1].store(static_cast<uint8_t>(wParam), std::memory_order_relaxed);
}

void ImeAlphanumeric() {
  gImeWantedMode = 0;
  ImeSetNativeMode();
}

void ImeChatOpened() {
  gImeWantedMode = gImeNativeMode;
  ImeSetNativeMode();
}

void ImeChatClosed() {
  // Reading must come first, since the next call clears the bit to be remembered.
  ImeGetNativeMode();
  ImeAlphanumeric();
}

ImeCompositionText ImeComposingText() {
  ImeCompositionText t;
  if (gImeComposing.load(std::memory_order_acquire) == 0) return t;
  t.bytes[0] = static_cast<char>(gImeChar[0].load(std::memory_order_relaxed));
  t.bytes[1] = static_cast<char>(gImeChar[1].load(std::memory_order_relaxed));
  // A single-byte character (lead byte 0) is its trail byte alone.
  if (t.bytes[0] == 0) {
    // Bytes 00 41 become 41 00, so the string doesn't end before its character.
    t.bytes[0] = t.bytes[1];
    t.bytes[1] = 0;
  }
  return t;
}

void ImeStateReset() {
  gImeNativeMode = gImeWantedMode = 0;
  gImeComposing.store(0);
  gImeChar[0].store(0);
  gImeChar[1].store(0);
}
