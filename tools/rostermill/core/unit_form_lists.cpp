/*
 * Turns typed number lists into a unit record's arrays and back into edit text. Text is split into
 * numbers, cut at a -1 where the list has an end mark, and checked for room before the record is
 * written, so a refusal leaves the record as it was. StoreUnitList and UnitListEntries reach five
 * different lists through one set of offsets, and step lists pass through an eight-entry array
 * between text and record.
 */
#include "tools/rostermill/core/unit_form_lists.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "tools/common/text_format.h"
#include "tools/rostermill/core/roster_messages.h"

namespace rt = roster_text;

namespace {

// A minus sign is not a separator, so -1 stays one token, but a full stop is: "1.5" gives the two
// numbers 1 and 5.
bool IsListSeparator(char c) { return c == ' ' || c == ',' || c == '.' || c == '\t' || c == '\r' || c == '\n'; }

// Reads a decimal number as far as it goes, saturating rather than wrapping.
int32_t LeadingNumber(std::string_view token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
  int64_t value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    // Capping at 2^31 after each digit keeps value * 10 + 9 far inside 64 bits however long the
    // token is. The cap is one past INT32_MAX so that "-2147483648" still comes out whole; the
    // same digits without the sign are clamped to 2147483647 below.
    value = std::min<int64_t>(value * 10 + (token[i] - '0'), int64_t{1} << 31);
  }
  value = negative ? -value : value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Where a list lies in the record: its count (u32, or a byte for the item
// list) and its 16 entries (i32, or bytes).
struct ListField {
  const char* label;
  size_t count;
  size_t entries;
  bool bytes;
};

ListField FieldOf(UnitListKind list) {
  using R = UnitTypeRecord;
  switch (list) {
    case UnitListKind::kRequired: return {"생산시 필요사항 나열", offsetof(R, requiredCount), offsetof(R, requiredTypes), false};
    case UnitListKind::kBuildable: return {"건설 가능 건물 나열", offsetof(R, buildableCount), offsetof(R, buildableTypes), false};
    case UnitListKind::kProducible:
      return {"생성 가능 유닛 나열", offsetof(R, producibleCount), offsetof(R, producibleTypes), false};
    case UnitListKind::kUpgrades: return {"Upgrade 나열", offsetof(R, upgradeCount), offsetof(R, upgradeTypes), false};
    case UnitListKind::kItems: break;
  }
  // kItems leaves the switch and is answered here; it is the one list with a byte count and byte
  // entries.
  return {"생산 Item 나열", offsetof(R, itemCount), offsetof(R, itemTypes), true};
}

char* At(UnitTypeRecord& r, size_t offset) { return reinterpret_cast<char*>(&r) + offset; }
const char* At(const UnitTypeRecord& r, size_t offset) { return reinterpret_cast<const char*>(&r) + offset; }

// Checks neither i nor v: StoreUnitList has by then limited the list to 16 entries and refused
// item values that a byte would cut short. memcpy works whatever the alignment of the field.
void PutEntry(UnitTypeRecord& r, const ListField& f, size_t i, int32_t v) {
  if (f.bytes) {
    const uint8_t b = static_cast<uint8_t>(v);
    std::memcpy(At(r, f.entries + i), &b, 1);
  } else {
    std::memcpy(At(r, f.entries + i * 4), &v, 4);
  }
}

constexpr int32_t kListRoom = 16;

}  // namespace

std::vector<int32_t> SplitNumberList(std::string_view text) {
  std::vector<int32_t> numbers;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsListSeparator(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsListSeparator(text[i])) ++i;
    if (i > start) numbers.push_back(LeadingNumber(text.substr(start, i - start)));
  }
  return numbers;
}

std::string FormatNumberList(const std::vector<int32_t>& values) {
  std::string text;
  for (int32_t v : values) text += std::to_string(v) + " ";
  return text;
}

std::optional<std::string> StoreUnitList(UnitTypeRecord& record, UnitListKind list, std::string_view text) {
  const ListField f = FieldOf(list);
  std::vector<int32_t> numbers = SplitNumberList(text);
  const auto end = std::find(numbers.begin(), numbers.end(), -1);
  // Noted before the erase, which invalidates the iterator. For "3 5 -1 9" both the -1 and the 9
  // go, leaving 3 and 5.
  const bool ended = end != numbers.end();
  numbers.erase(end, numbers.end());
  if (static_cast<int32_t>(numbers.size()) > kListRoom) {
    return Printf(rt::kListTooLong, f.label, kListRoom, static_cast<int>(numbers.size()));
  }
  // Comes after the cut, so the end mark itself is not refused as an item number, and before the
  // first write, so one bad number leaves the whole list unstored.
  if (f.bytes) {
    for (int32_t n : numbers) {
      if (n < 0 || n > 255) return Printf(rt::kValueOutOfRange, f.label, n, 0, 255);
    }
  }
  // Entries past the new list keep their old values, apart from the end mark; UnitListEntries goes
  // by the count. A list of sixteen numbers leaves no entry for the mark.
  for (size_t i = 0; i < numbers.size(); ++i) PutEntry(record, f, i, numbers[i]);
  // The end mark is stored as 0 in the entry after the last, when there is one.
  if (ended && numbers.size() < static_cast<size_t>(kListRoom)) PutEntry(record, f, numbers.size(), 0);
  if (f.bytes) {
    const uint8_t count = static_cast<uint8_t>(numbers.size());
    std::memcpy(At(record, f.count), &count, 1);
  } else {
    const uint32_t count = static_cast<uint32_t>(numbers.size());
    std::memcpy(At(record, f.count), &count, 4);
  }
  return std::nullopt;
}

std::vector<int32_t> UnitListEntries(const UnitTypeRecord& record, UnitListKind list) {
  const ListField f = FieldOf(list);
  uint32_t count = 0;
  if (f.bytes) {
    uint8_t b;
    std::memcpy(&b, At(record, f.count), 1);
    count = b;
  } else {
    std::memcpy(&count, At(record, f.count), 4);
  }
  // A count from a file indexes no further than the list's room.
  count = std::min<uint32_t>(count, kListRoom);
  std::vector<int32_t> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (f.bytes) {
      uint8_t b;
      std::memcpy(&b, At(record, f.entries + i), 1);
      entries[i] = b;
    } else {
      std::memcpy(&entries[i], At(record, f.entries + i * 4), 4);
    }
  }
  return entries;
}

std::string UnitListText(const UnitTypeRecord& record, UnitListKind list) {
  return FormatNumberList(UnitListEntries(record, list));
}

std::optional<std::string> StoreAnimationOrder(UnitTypeRecord& record, int32_t action, std::string_view text) {
  // An action outside the table stores nothing and gives no refusal line either.
  if (action < 0 || action >= UNIT_ACTION_COUNT) return std::nullopt;
  const std::vector<int32_t> numbers = SplitNumberList(text);
  if (numbers.size() > 64) return Printf(rt::kListTooLong, "애니메이션 순서", 64, static_cast<int>(numbers.size()));
  for (size_t k = 0; k < numbers.size(); ++k) record.aniSequence[action][k] = numbers[k];
  record.aniLength[action] = static_cast<int32_t>(numbers.size());
  return std::nullopt;
}

// The record is not const because a negative length is changed in the record itself. A length
// above 64 is limited for the display only and stays stored as it was.
std::string AnimationOrderText(UnitTypeRecord& record, int32_t action) {
  if (action < 0 || action >= UNIT_ACTION_COUNT) return {};
  if (record.aniLength[action] < 0) record.aniLength[action] = 0;
  std::vector<int32_t> steps;
  for (int32_t k = 0; k < std::min(record.aniLength[action], 64); ++k) steps.push_back(record.aniSequence[action][k]);
  return FormatNumberList(steps);
}

std::optional<std::string> StoreStepList(StepList& steps, std::string_view text, const char* label,
                                         int32_t* count) {
  std::vector<int32_t> numbers = SplitNumberList(text);
  const auto end = std::find(numbers.begin(), numbers.end(), -1);
  numbers.erase(end, numbers.end());
  if (numbers.size() > 7) return Printf(rt::kListTooLong, label, 7, static_cast<int>(numbers.size()));
  std::copy(numbers.begin(), numbers.end(), steps.begin());
  // At most 7 numbers get this far, so the mark fits in the eighth entry at the latest. "5 6"
  // gives 5, 6, -1 and a count of 2; empty text gives the mark alone and a count of 0. Entries
  // after the mark keep what they held.
  steps[numbers.size()] = -1;
  if (count) *count = static_cast<int32_t>(numbers.size());
  return std::nullopt;
}

std::string StepListText(const StepList& steps) {
  const auto end = std::find(steps.begin(), steps.end(), -1);
  return FormatNumberList(std::vector<int32_t>(steps.begin(), end));
}

StepList AttackPoints(const UnitTypeRecord& record) {
  StepList steps;
  std::memcpy(steps.data(), At(record, offsetof(UnitTypeRecord, attackPoints)), sizeof steps);
  return steps;
}

void SetAttackPoints(UnitTypeRecord& record, const StepList& steps) {
  std::memcpy(At(record, offsetof(UnitTypeRecord, attackPoints)), steps.data(), sizeof steps);
}

namespace {

StepList AttackSoundSteps(const UnitTypeRecord& record) {
  StepList steps;
  std::memcpy(steps.data(), At(record, offsetof(UnitTypeRecord, attackSoundSteps)), sizeof steps);
  return steps;
}

}  // namespace

std::optional<std::string> StoreSoundSlot(UnitTypeRecord& record, int32_t slot, std::string_view text) {
  if (slot < 0 || slot >= UNIT_SOUND_KIND_COUNT) return std::nullopt;
  if (slot == 2) {
    // Working on a copy filled from the record keeps the entries behind the new end mark, and
    // leaves the record alone when the text is refused.
    StepList steps = AttackSoundSteps(record);
    int32_t count = 0;
    if (auto refusal = StoreStepList(steps, text, "공격 사운드", &count)) return refusal;
    std::memcpy(At(record, offsetof(UnitTypeRecord, attackSoundSteps)), steps.data(), sizeof steps);
    // Slot 2 keeps its number of steps here, where the other slots keep the step itself.
    record.soundStep[2] = count;
    return std::nullopt;
  }
  const std::vector<int32_t> numbers = SplitNumberList(text);
  // Only the first number counts: "12 40" stores 12, and empty text stores 0.
  record.soundStep[slot] = numbers.empty() ? 0 : numbers.front();
  return std::nullopt;
}

std::string SoundSlotText(const UnitTypeRecord& record, int32_t slot) {
  if (slot < 0 || slot >= UNIT_SOUND_KIND_COUNT) return {};
  if (slot == 2) return StepListText(AttackSoundSteps(record));
  // The blank at the end matches what FormatNumberList puts after each number.
  return std::to_string(record.soundStep[slot]) + " ";
}
