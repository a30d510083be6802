// One entry of a narrow call table: a function of another part of the game
// that the input handling calls, and how often it was called. An entry that
// is not set does nothing and answers the neutral value of its result type
// (false, 0, nullptr), so the input runs before that part is plugged in, and
// the count shows what would have been asked of it.
#pragma once

#include <cstdint>

template <typename Signature>
struct CountedCall;

template <typename R, typename... A>
struct CountedCall<R(A...)> {
  R (*call)(A...) = nullptr;
  uint32_t count = 0;

  R operator()(A... args) {
    ++count;
    if (call) return call(args...);
    return R();
  }
  void operator=(R (*entry)(A...)) { call = entry; }
};
