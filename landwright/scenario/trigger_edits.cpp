#include "landwright/scenario/trigger_edits.h"

#include <cstring>
#include <string>

#include "landwright/scenario/checked_format.h"
#include "platform/cp949/cp949.h"

namespace {

bool NthInUse(int32_t n, int32_t& record) {
  if (n < 0 || n >= TriggerCountUsedTriggers(TRIGGER_COUNT)) return false;
  record = TriggerNthUsedTrigger(n);
  return true;
}

void PutName(TriggerRecord& r, std::string_view name) {
  const std::string_view cut = plat::cp949::CutToBytes(name, kTriggerNameBytes);
  std::memset(r.name, 0, sizeof r.name);
  std::memcpy(r.name, cut.data(), cut.size());
}

}  // namespace

int32_t TriggerAddNew(const ConditionFields& c, const ActionFields& a, std::string_view prefix) {
  const int32_t slot = TriggerFirstFreeTrigger();
  if (slot < 0) return -1;
  // A deleted record keeps its bytes: a counter, a label, a condition's
  // started flag or the fired flags of a loaded game must not reach the new
  // trigger, so it starts as a new map's record does.
  TriggerRecord& r = gTriggerBlock.triggers[slot];
  r = {};
  r.enabled = 1;
  r.inUse = 1;
  const FormatArg args[] = {prefix, slot + 1};
  PutName(r, FormatChecked("%s %d", args));
  StoreTrigger(c, a, r);
  ++gTriggerBlock.triggerCount;
  return slot;
}

bool TriggerDeleteNth(int32_t n) {
  int32_t record;
  if (!NthInUse(n, record)) return false;
  --gTriggerBlock.triggerCount;
  gTriggerBlock.triggers[record].inUse = 0;
  return true;
}

bool TriggerRenameNth(int32_t n, std::string_view name) {
  int32_t record;
  if (!NthInUse(n, record)) return false;
  PutName(gTriggerBlock.triggers[record], name);
  return true;
}

void TriggerRecordsCopy::Take() {
  records_ = std::make_unique<TriggerRecord[]>(TRIGGER_COUNT);
  std::memcpy(records_.get(), gTriggerBlock.triggers, sizeof gTriggerBlock.triggers);
}

bool TriggerRecordsCopy::Restore() const {
  if (!records_) return false;
  std::memcpy(gTriggerBlock.triggers, records_.get(), sizeof gTriggerBlock.triggers);
  return true;
}
