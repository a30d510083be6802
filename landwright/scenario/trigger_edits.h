// What the trigger page does to the map's trigger block: triggers added,
// changed, deleted and renamed by their place in the list (the n-th record
// in use), and the copy of the records that a cancelled sheet goes back to.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "landwright/scenario/wizard/trigger_fields.h"
#include "scripting/triggers/trigger_block.h"

// Takes the first free record, cleared and enabled, for the wizard's values,
// named "prefix n" by its slot + 1, and counts it in the block's counter.
// -1 when none is free.
int32_t TriggerAddNew(const ConditionFields& c, const ActionFields& a, std::string_view prefix);
// Deletes the n-th trigger in use (its bytes stay; the counter goes down).
bool TriggerDeleteNth(int32_t n);
// Renames the n-th trigger in use, the name cut to 135 bytes on a character
// boundary.
bool TriggerRenameNth(int32_t n, std::string_view name);

// The 1,024 records as they were when taken.
class TriggerRecordsCopy {
 public:
  void Take();
  // Puts the records back over the block's; false when never taken.
  bool Restore() const;
  bool Taken() const { return records_ != nullptr; }

 private:
  std::unique_ptr<TriggerRecord[]> records_;
};
