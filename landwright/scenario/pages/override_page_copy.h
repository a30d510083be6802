// A page's private copy of one of the scenario's override tables: taken from
// the working table when the page opens, edited entry by entry, put back
// whole when the sheet is confirmed and dropped on Cancel. A page that could
// not take its copy writes nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "world/overrides/overrides.h"

template <class Record>
class OverridePageCopy {
 public:
  // Copies the working table; false (and no copy) when memory runs out.
  bool Open(const OverrideTable<Record>& table) {
    try {
      copy_ = table.working;
      valid_ = true;
    } catch (const std::bad_alloc&) {
      copy_.clear();
      valid_ = false;
    }
    return valid_;
  }
  bool Valid() const { return valid_; }
  int32_t Count() const { return static_cast<int32_t>(copy_.size()); }
  bool Has(int32_t n) const { return n >= 0 && n < Count(); }
  Record& At(int32_t n) { return copy_[static_cast<size_t>(n)]; }
  const Record& At(int32_t n) const { return copy_[static_cast<size_t>(n)]; }

  // The enabled word of entry n flips (nothing outside the copy).
  void ToggleEnabled(int32_t n) {
    if (Has(n)) At(n).enabled = At(n).enabled == 1 ? 0 : 1;
  }
  // Entry n takes its default record, keeping its enabled word.
  void ResetEntry(const OverrideTable<Record>& table, int32_t n) {
    if (!Has(n) || static_cast<size_t>(n) >= table.defaults.size()) return;
    const uint32_t enabled = At(n).enabled;
    At(n) = table.defaults[static_cast<size_t>(n)];
    At(n).enabled = enabled;
  }
  // Every entry takes its default (the defaults' flags are clear).
  void RestoreAll(const OverrideTable<Record>& table) {
    for (int32_t n = 0; n < Count() && static_cast<size_t>(n) < table.defaults.size(); ++n)
      At(n) = table.defaults[static_cast<size_t>(n)];
  }
  // Puts the copy back over the working table; false, writing nothing, when
  // the page has no copy or the table changed its size meanwhile.
  bool Apply(OverrideTable<Record>& table) const {
    if (!valid_ || table.working.size() != copy_.size()) return false;
    table.working = copy_;
    return true;
  }

 private:
  std::vector<Record> copy_;
  bool valid_ = false;
};
