/*
 * Converts item slot records between the packed table and the texts of a dialog's edit controls,
 * and saves and loads the table as a file. Three parallel lists tie each integer field to its
 * control, its text and its byte offset, so one loop serves them all in each direction. Choosing a
 * slot stores the controls into the slot being left and then shows the new one; a refused store
 * stops the change before the table is touched. Showing also remembers the slot and its usable
 * list, which the next store compares with to tell an edited list from an untouched one.
 */
#include "tools/goodsmith/core/item_slot_editor.h"

#include <cstring>

#include "platform/cp949/cp949.h"

namespace {

// Index i here must mean the same field in IntegerTexts and kIntegerOffsets: index 3 is control
// 1007, effects[0] and the record's hp. Effects and specials count on from their first control
// number, so those numbers must stay consecutive.
constexpr ItemSlotIntegerControl kIntegerControls[] = {
    {kGoodsmithPrice, "생산가격"},  {kGoodsmithPrice2, "생산가격2"}, {kGoodsmithBuildTime, "생산시간"},
    {kGoodsmithHp, "HP"},           {kGoodsmithHp + 1, "OP"},        {kGoodsmithHp + 2, "DP"},
    {kGoodsmithHp + 3, "MP"},       {kGoodsmithHp + 4, "VP"},        {kGoodsmithSpecial1, "특수1"},
    {kGoodsmithSpecial1 + 1, "특수2"}, {kGoodsmithSpecial1 + 2, "특수3"}, {kGoodsmithSpecial1 + 3, "특수4"},
};
// Sets the length of the two lists below. A field added here alone still compiles, but leaves a
// null text pointer and an offset of 0 at the end of them.
constexpr int kIntegerCount = static_cast<int>(std::size(kIntegerControls));

// The integer fields' texts, in the order of kIntegerControls.
std::array<std::string*, kIntegerCount> IntegerTexts(ItemSlotTexts& t) {
  // The pointers lead into t, so they are good only while that struct lives and stays where it is.
  return {&t.price,      &t.price2,     &t.buildTime,  &t.effects[0],  &t.effects[1],  &t.effects[2],
          &t.effects[3], &t.effects[4], &t.specials[0], &t.specials[1], &t.specials[2], &t.specials[3]};
}

// The record's integer fields, in the same order, as byte offsets: the
// record is packed, so they are moved with memcpy.
constexpr size_t kIntegerOffsets[kIntegerCount] = {
    offsetof(ItemSlotRecord, price),        offsetof(ItemSlotRecord, price2),
    offsetof(ItemSlotRecord, buildTime),    offsetof(ItemSlotRecord, hp),
    offsetof(ItemSlotRecord, op),           offsetof(ItemSlotRecord, dp),
    offsetof(ItemSlotRecord, mp),           offsetof(ItemSlotRecord, vp),
    offsetof(ItemSlotRecord, special),      offsetof(ItemSlotRecord, special) + 4,
    offsetof(ItemSlotRecord, special) + 8,  offsetof(ItemSlotRecord, special) + 12,
};

int32_t Get(const ItemSlotRecord& r, size_t offset) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + offset, 4);
  return v;
}

void Set(ItemSlotRecord& r, size_t offset, int32_t v) { std::memcpy(reinterpret_cast<uint8_t*>(&r) + offset, &v, 4); }

// Labels are written in UTF-8 while the dialog's texts and refusal messages are CP949, so each
// label is converted before it joins a message.
std::string Label(const char* utf8) { return plat::cp949::FromUtf8(utf8); }

std::optional<FieldRefusal> TooMany(int control, const char* label) {
  return FieldRefusal{control, Label(label) + ": more than 16 unit types do not fit the slot"};
}

}  // namespace

std::span<const ItemSlotIntegerControl> ItemSlotIntegerControls() { return kIntegerControls; }

std::vector<int32_t> ParseUnitList(std::string_view text) {
  std::vector<int32_t> numbers;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    // With no further blank, find gives npos and min turns it into the end of the text, so the
    // last piece needs no blank after it.
    const size_t end = std::min(text.find(' ', at), text.size());
    std::string_view piece = text.substr(at, end - at);
    at = end;
    bool negative = false;
    if (!piece.empty() && (piece.front() == '-' || piece.front() == '+')) {
      negative = piece.front() == '-';
      piece.remove_prefix(1);
    }
    int64_t value = 0;
    for (char c : piece) {
      if (c < '0' || c > '9') break;
      // Digits stop counting once the value has passed INT32_MAX, which keeps the 64-bit value
      // from overflowing on a long run. 99999999999 stops at 9999999999, and the clamp below makes
      // it 2147483647.
      if (value <= INT32_MAX) value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    numbers.push_back(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
  }
  return numbers;
}

// The integer texts start as "0" because an empty text is refused as no integer; a store of
// untouched start fields has to pass. Name, lists and shortcut may be empty and stay so.
ItemSlotTexts ItemSlotEditor::StartTexts() {
  ItemSlotTexts t;
  for (std::string* text : IntegerTexts(t)) *text = "0";
  t.usableCount = "0";
  return t;
}

void ItemSlotEditor::ItemSlotShow(int n) {
  const ItemSlotRecord& r = table_.records[n];
  ItemSlotTexts t;
  // The length is bounded by the field, so a name that fills it without a terminating zero is not
  // read past its end.
  t.name.assign(r.name, strnlen(r.name, sizeof r.name));
  const std::array<std::string*, kIntegerCount> texts = IntegerTexts(t);
  for (int i = 0; i < kIntegerCount; ++i) *texts[i] = std::to_string(Get(r, kIntegerOffsets[i]));
  const int32_t count = r.usableCount;
  t.usableCount = std::to_string(count);
  // A count outside the list shows the entries that exist.
  const int32_t shown = std::clamp<int32_t>(count, 0, ITEM_SLOT_UNIT_CAPACITY);
  for (int32_t i = 0; i < shown; ++i) {
    if (i > 0) t.usable += ' ';
    t.usable += std::to_string(Get(r, offsetof(ItemSlotRecord, usableTypes) + size_t(i) * 4));
  }
  // Only the first changing type is shown. Storing it back rewrites that one entry and leaves
  // those after it alone.
  t.changing = std::to_string(Get(r, offsetof(ItemSlotRecord, changingTypes)));
  // A zero shortcut shows as an empty text, which ItemSlotStore turns back into zero.
  if (r.shortcut != 0) t.shortcut = std::string(1, static_cast<char>(r.shortcut));
  shownSlot_ = n;
  shownUsable_ = t.usable;
  fields_ = std::move(t);
}

std::optional<FieldRefusal> ItemSlotEditor::ItemSlotStore(int n, const ItemSlotTexts& controls) {
  // Everything is read and checked before the record changes.
  if (controls.name.size() >= ITEM_SLOT_NAME_SIZE) {
    return FieldRefusal{kGoodsmithName, Label("이름") + ": a name holds at most 63 bytes, this one " +
                                            std::to_string(controls.name.size())};
  }
  std::array<int32_t, kIntegerCount> values{};
  // A copy, because IntegerTexts needs a struct it may point into and the controls are const. It
  // becomes the new fields only when all checks have passed.
  ItemSlotTexts read = controls;
  const std::array<std::string*, kIntegerCount> texts = IntegerTexts(read);
  for (int i = 0; i < kIntegerCount; ++i) {
    const std::optional<int32_t> value = ReadDialogInteger(*texts[i]);
    if (!value) return IntegerRefusal(kIntegerControls[i].control, Label(kIntegerControls[i].label));
    values[i] = *value;
  }
  const std::vector<int32_t> usable = ParseUnitList(controls.usable);
  if (usable.size() > ITEM_SLOT_UNIT_CAPACITY) return TooMany(kGoodsmithUsable, "사용가능 유닛");
  const std::vector<int32_t> changing = ParseUnitList(controls.changing);
  if (changing.size() > ITEM_SLOT_UNIT_CAPACITY) return TooMany(kGoodsmithChanging, "변하는 유닛");

  ItemSlotRecord& r = table_.records[n];
  // The name as plain text: its bytes and the terminating zero; the bytes
  // after that stay.
  std::memcpy(r.name, controls.name.c_str(), controls.name.size() + 1);
  for (int i = 0; i < kIntegerCount; ++i) Set(r, kIntegerOffsets[i], values[i]);
  // An empty usable list sets the count to 0 and keeps the old numbers; a
  // list left as shown changes nothing.
  const bool usableAsShown = n == shownSlot_ && controls.usable == shownUsable_;
  if (usableAsShown) {
    // the record keeps its count and types
  } else if (!controls.usable.empty()) {
    // Only as many entries as were given are overwritten: "3 17 40" writes 12 bytes and sets the
    // count to 3, and the fourth entry on keep their old numbers.
    std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(ItemSlotRecord, usableTypes), usable.data(),
                usable.size() * 4);
    r.usableCount = static_cast<int32_t>(usable.size());
  } else {
    r.usableCount = 0;
  }
  // The count control is never read as input; its text follows what the record now holds.
  read.usableCount = std::to_string(r.usableCount);
  // The changing types given replace the first entries; the rest stay.
  if (!changing.empty()) {
    std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(ItemSlotRecord, changingTypes), changing.data(),
                changing.size() * 4);
  }
  r.shortcut = controls.shortcut.empty() ? 0 : static_cast<uint8_t>(controls.shortcut.front());
  // This comes last because the controls may be the editor's own fields_, handed in through
  // Fields(); assigned earlier, it would change them while they are still being read.
  fields_ = std::move(read);
  return std::nullopt;
}

std::optional<FieldRefusal> ItemSlotEditor::SelectSlot(int n, const ItemSlotTexts& controls) {
  // The store must use the old currentSlot_, since the controls still hold that slot's texts.
  if (auto refused = ItemSlotStore(currentSlot_, controls)) return refused;
  currentSlot_ = n;
  ItemSlotShow(currentSlot_);
  return std::nullopt;
}

// Writes the table alone. Texts still in the controls are saved only if ItemSlotStore has taken
// them in before.
TableFileOutcome ItemSlotEditor::SaveTo(const std::filesystem::path& base, std::string_view name) const {
  return SaveTableFile(base, name, WriteItemSlotFile(table_));
}

TableFileOutcome ItemSlotEditor::LoadFrom(const std::filesystem::path& base, std::string_view name) {
  const TableFileOutcome outcome = LoadTableFile(base, name, sizeof(ItemSlotRecord), ITEM_SLOT_COUNT, "record",
                                                 [this](std::string_view bytes) {
                                                   return ReadItemSlotFile(bytes, table_);
                                                 });
  // The slot number is kept, but its record is new, so the fields and the remembered usable list
  // are filled again. After a failed load they stay as they were.
  if (outcome.done) ItemSlotShow(currentSlot_);
  return outcome;
}
