// Calls into modules this one reaches only through small tables of function
// pointers, each table counting every call made through it so that a test
// can tell what was asked of a neighbour. An unset entry does nothing and
// answers the fallback its caller gives.
#pragma once

#include <cstdint>
#include <utility>

template <typename Table, typename R, typename... P, typename... A>
R NarrowCall(Table& table, R (*fn)(P...), R fallback, A&&... args) {
  ++table.calls;
  return fn ? fn(std::forward<A>(args)...) : fallback;
}

template <typename Table, typename... P, typename... A>
void NarrowDo(Table& table, void (*fn)(P...), A&&... args) {
  ++table.calls;
  if (fn) fn(std::forward<A>(args)...);
}
