// Trigger files from outside: the first byte chooses raw bytes (mostly
// refused) or a well-formed file whose records the rest of the input fills
// (codes, parameters and names of any value). A refused file must leave the
// block as it was and say why; an accepted one must describe every record in
// use without reading outside a table (the sanitizers watch).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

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

// Fills `out` with `pattern` repeated, starting `from` bytes into the
// pattern: one copy of the pattern, then copies of what is already filled,
// doubling (the records are 1.5 MB; a byte loop would take most of the run).
void Repeat(uint8_t* out, size_t size, const uint8_t* pattern, size_t n, size_t from) {
  if (size == 0) return;
  if (n == 0) {
    std::memset(out, 0, size);
    return;
  }
  size_t filled = 0;
  for (size_t i = 0; i < n && filled < size; ++i) out[filled++] = pattern[(from + i) % n];
  while (filled < size) {
    const size_t copy = std::min(filled, size - filled);
    std::memcpy(out + filled, out, copy);
    filled += copy;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool named = (FillNames(), true);
  (void)named;
  if (size == 0) return 0;
  // A well-formed file made once by the writer; each input rewrites its
  // records only.
  static std::string file = TriggerFileBytes(*std::make_unique<TriggerBlock>());
  std::string_view bytes;
  if (data[0] & 1) {
    auto* block = reinterpret_cast<uint8_t*>(file.data()) + kTriggerFileHeaderSize;
    std::memset(block, 0, TRIGGER_BLOCK_SIZE);
    uint8_t* records = block + offsetof(TriggerBlock, triggers);
    const size_t span = sizeof(TriggerBlock::triggers), rest = size - 1;
    // The input repeated over the records from an offset it gives.
    const size_t from = rest >= 2 ? (data[1] | size_t{data[2]} << 8) * 97 % span : 0;
    Repeat(records + from, span - from, data + 1, rest, 0);
    Repeat(records, from, data + 1, rest, rest == 0 ? 0 : (span - from) % rest);
    bytes = file;
  } else {
    bytes = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
  }
  static TriggerBlock target;
  static const std::unique_ptr<TriggerBlock> untouched = [] {
    auto b = std::make_unique<TriggerBlock>();
    std::memset(b.get(), 0x5A, sizeof *b);
    return b;
  }();
  std::memset(&target, 0x5A, sizeof target);
  std::string reason;
  if (!TriggerFileTake(bytes, target, &reason)) {
    if (reason.empty() || std::memcmp(untouched.get(), &target, sizeof target) != 0) std::abort();
    return 0;
  }
  for (int32_t r = 0; r < TRIGGER_COUNT; ++r) {
    if (target.triggers[r].fired != 0 || target.triggers[r].firedTick != 0) std::abort();
    if (target.triggers[r].inUse && DescribeTrigger(target, r).empty()) std::abort();
  }
  return 0;
}
