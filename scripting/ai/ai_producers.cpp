/*
 * Inverts the lists in the unit type records, so that a product's number leads straight to the
 * type that makes it. One pass over the types writes each type's number at the indexes its lists
 * name, and -1 stays where no list names a product. The type records and the item count must be in
 * place before the build.
 */
#include "scripting/ai/ai_producers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "scripting/ai/ai_unit_checks.h"
#include "world/items/item_table.h"
#include "world/records/upgrade_record.h"
#include "world/types/unit_types.h"

AiProducerIndex gAiProducers;

namespace {

// Points each listed number below `limit` at `producer`; the count is
// clamped to the list's 16 entries.
template <size_t N>
void Index(int32_t (&index)[N], int32_t producer, const int32_t (&list)[AI_TYPE_LIST_CAPACITY], uint32_t count,
           int32_t limit) {
  const uint32_t n = std::min(count, AI_TYPE_LIST_CAPACITY);
  for (uint32_t i = 0; i < n; ++i)
    if (list[i] >= 0 && list[i] < limit) index[list[i]] = producer;
}

// Copies a list of type numbers out of the packed record.
void CopyList(const UnitTypeRecord& r, size_t offset, int32_t (&out)[AI_TYPE_LIST_CAPACITY]) {
  // Copies the whole list as bytes, which needs no alignment of the packed field; Index applies
  // the count.
  std::memcpy(out, reinterpret_cast<const uint8_t*>(&r) + offset, sizeof out);
}

}  // namespace

void AiBuildProducerIndex() {
  AiProducerIndex& x = gAiProducers;
  std::fill(std::begin(x.producer), std::end(x.producer), -1);
  std::fill(std::begin(x.researcher), std::end(x.researcher), -1);
  std::fill(std::begin(x.maker), std::end(x.maker), -1);
  const int32_t items = std::clamp(gItemCount, 0, static_cast<int32_t>(ITEM_TABLE_CAPACITY));
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
    const UnitTypeRecord& r = gUnitTypes[t];
    if (r.version == 0) continue;
    int32_t list[AI_TYPE_LIST_CAPACITY];
    CopyList(r, offsetof(UnitTypeRecord, buildableTypes), list);
    Index(x.producer, t, list, r.buildableCount, UNIT_TYPE_COUNT);
    CopyList(r, offsetof(UnitTypeRecord, producibleTypes), list);
    // Trained and built types share one index, so a lookup need not know which kind it asks for.
    Index(x.producer, t, list, r.producibleCount, UNIT_TYPE_COUNT);
    CopyList(r, offsetof(UnitTypeRecord, upgradeTypes), list);
    Index(x.researcher, t, list, r.upgradeCount, UPGRADE_TABLE_CAPACITY);
    // Copied entry by entry into the 32-bit list that Index takes.
    for (uint32_t i = 0; i < AI_TYPE_LIST_CAPACITY; ++i) list[i] = r.itemTypes[i];
    Index(x.maker, t, list, r.itemCount, items);
  }
}
