// Trigger files from outside: the first byte chooses raw bytes (mostly
// refused) or a well-formed file whose records the rest of the input fills
// (codes, parameters and names of any value). A refused file must leave the
// block as it was and say why; an accepted one must describe every record in
// use without reading outside a table (the sanitizers watch).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "landwright/scenario/trigger_describe.h"
#include "landwright/scenario/trigger_file.h"
#include "landwright/scenario/trigger_names.h"

namespace {

void FillNames() {
  TriggerNameLists& n = gTriggerNames;
  n.players.assign(19, "player");
  n.commands.assign(62, "command");
  n.specials.assign(8, "special");
  n.labels = {"Wizard", "Trigger", "Name", "If", "Then"};
  // Formats of every shape, well-formed or not.
  const char* shapes[] = {"%s %d %s %d", "%d %d", "%s", "%x", "100%%", "%s %s %s %s %s", ""};
  for (int c = 0; c < kTriggerConditionCodes; ++c) n.conditionFormats.push_back(shapes[c % 7]);
  for (int a = 0; a < kTriggerActionCodes; ++a) n.actionFormats.push_back(shapes[a % 7]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool named = (FillNames(), true);
  (void)named;
  if (size == 0) return 0;
  std::string bytes;
  if (data[0] & 1) {
    TriggerBlock block{};
    auto* records = reinterpret_cast<uint8_t*>(block.triggers);
    const size_t span = sizeof block.triggers, rest = size - 1;
    // The input repeated over the records from an offset it gives.
    const size_t from = rest >= 2 ? (data[1] | size_t{data[2]} << 8) * 97 % span : 0;
    for (size_t i = 0; rest > 0 && i < span; ++i) records[(from + i) % span] = data[1 + i % rest];
    bytes = TriggerFileBytes(block);
  } else {
    bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  }
  static TriggerBlock target;
  std::memset(&target, 0x5A, sizeof target);
  static TriggerBlock before;
  before = target;
  std::string reason;
  if (!TriggerFileTake(bytes, target, &reason)) {
    if (reason.empty() || std::memcmp(&before, &target, sizeof target) != 0) std::abort();
    return 0;
  }
  for (int32_t r = 0; r < TRIGGER_COUNT; ++r) {
    if (target.triggers[r].fired != 0 || target.triggers[r].firedTick != 0) std::abort();
    if (target.triggers[r].inUse && DescribeTrigger(target, r).empty()) std::abort();
  }
  return 0;
}
