// One entry of a narrow call table: a function of another part of the game
// that a module reaches without linking it, and how often the module called
// it. Each program fills the entries it reaches at start-up (its install
// test lists any left unset) and tests fill them with fakes. An entry that
// is not set does nothing and answers the neutral value of its result type
// (false, 0, nullptr) or the fallback its caller names, so a module's tests
// run without the parts around it and the count shows what it asked.
#pragma once

#include <cstdint>

template <typename Signature>
struct NarrowEntry;

template <typename R, typename... A>
struct NarrowEntry<R(A...)> {
  R (*call)(A...) = nullptr;
  uint32_t count = 0;

  R operator()(A... args) {
    ++count;
    if (call) return call(args...);
    return R();
  }
  // The same, answering `fallback` while unset.
  template <typename F>
  R Or(F fallback, A... args) {
    ++count;
    return call ? call(args...) : static_cast<R>(fallback);
  }
  NarrowEntry& operator=(R (*entry)(A...)) {
    call = entry;
    return *this;
  }
  explicit operator bool() const { return call != nullptr; }
};
