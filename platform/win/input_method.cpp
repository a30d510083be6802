/*
 * Keeps one conversion status for the whole desktop in atomics, so that calls from different
 * threads can read and set it. Getting a context and using the status depend on Available, where a
 * value forced by a test outranks the backend. Setting stores the status first and then tells the
 * backend about the native bit.
 */
#include "platform/win/input_method.h"

#include <atomic>

#include "platform/win/backend.h"
#include "platform/win/window.h"
#include "platform/win/window_system_state.h"

namespace plat {

namespace {

constexpr HIMC kContext = 1;

std::atomic<int> gInstalledForTests{-1};  // -1: as the backend says
std::atomic<uint32_t> gConversion{IME_CMODE_NATIVE};
std::atomic<uint32_t> gSentence{0};

bool Available() {
  const int forced = gInstalledForTests.load(std::memory_order_acquire);
  if (forced >= 0) return forced != 0;
  Backend* backend = detail::S().backend;
  return backend != nullptr && backend->InputMethodAvailable();
}

}  // namespace

HIMC ImmGetContext(HWND hwnd) { return hwnd != 0 && Available() ? kContext : 0; }

// Does not ask Available, so a context can still be released after the input method has gone.
bool ImmReleaseContext(HWND hwnd, HIMC context) { return hwnd != 0 && context == kContext; }

bool ImmGetConversionStatus(HIMC context, uint32_t* conversion, uint32_t* sentence) {
  if (context != kContext || !Available()) return false;
  if (conversion) *conversion = gConversion.load(std::memory_order_acquire);
  if (sentence) *sentence = gSentence.load(std::memory_order_acquire);
  return true;
}

bool ImmSetConversionStatus(HIMC context, uint32_t conversion, uint32_t sentence) {
  if (context != kContext || !Available()) return false;
  gConversion.store(conversion, std::memory_order_release);
  gSentence.store(sentence, std::memory_order_release);
  // The backend hears only of the native bit; the other bits and the sentence mode are just kept
  // for reading back.
  if (Backend* backend = detail::S().backend) backend->InputMethodSetNative((conversion & IME_CMODE_NATIVE) != 0);
  return true;
}

void ImmInstallForTests(bool installed, uint32_t conversion) {
  gInstalledForTests.store(installed ? 1 : 0, std::memory_order_release);
  gConversion.store(conversion, std::memory_order_release);
  gSentence.store(0, std::memory_order_release);
}

}  // namespace plat
