// The world's one sort. It is not stable, and its exact steps decide the
// order of equal keys, which the world's choices between equal candidates and
// the drawing order of equal depths depend on; every machine must take the
// same steps, so no library sort may stand in for it.
#pragma once

#include <cstdint>
#include <utility>

// Sorts entries lo..hi (inclusive) of `items` ascending by `key(item)`, which
// returns int32_t for signed comparisons or uint32_t for unsigned ones. The
// pivot's key is read once, from entry (lo + hi) / 2; i stops at hi and j at
// lo; entries are swapped whenever i <= j (an entry with itself included);
// then the left part is sorted, and after it the right part.
template <class Item, class Key>
void QuickSort(Item* items, int32_t lo, int32_t hi, const Key& key) {
  if (hi <= lo) return;
  int32_t i = lo, j = hi;
  const auto pivot = key(items[(lo + hi) / 2]);
  while (i <= j) {
    while (i < hi && key(items[i]) < pivot) ++i;
    while (j > lo && key(items[j]) > pivot) --j;
    if (i <= j) {
      std::swap(items[i], items[j]);
      ++i;
      --j;
    }
  }
  if (lo < j) QuickSort(items, lo, j, key);
  if (i < hi) QuickSort(items, i, hi, key);
}
