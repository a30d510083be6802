/*
 * Translates between the loose fields the wizard's pages edit and the packed parameters of a
 * trigger record. For each code a table row lists the fields that make up p1, p2 and so on, and
 * StoreParams and FillParams walk the same row, so the two directions agree. Texts, ally masks and
 * availability tables do not fit such rows; StoreAction and FillAction handle them in two switches
 * whose byte offsets must match. Another pair of tables orders the codes for a list and converts
 * between list index and code.
 */
#include "landwright/scenario/wizard/trigger_fields.h"

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/cp949/cp949.h"

namespace {

// Each code is stored plus one, so that 0 can mark an entry that was never filled when the list is
// shorter than N. Code 0 is thus stored as 1.
template <size_t N>
constexpr std::array<uint8_t, N> Order(std::initializer_list<int> codes) {
  std::array<uint8_t, N> table{};
  size_t i = 0;
  for (int c : codes) table[i++] = static_cast<uint8_t>(c + 1);
  return table;
}

// An index outside the table gives -1, and so does an unfilled entry, whose 0 minus 1 comes to the
// same.
template <size_t N>
int32_t CodeFromIndex(const std::array<uint8_t, N>& order, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < N ? int32_t{order[static_cast<size_t>(index)]} - 1 : -1;
}

template <size_t N>
int32_t IndexFromCode(const std::array<uint8_t, N>& order, int32_t code) {
  for (size_t i = 0; i < N; ++i) {
    // The test for 0 matters when `code` is -1: the search would then be for 0 and would match an
    // unfilled entry.
    if (int32_t{order[i]} == code + 1 && order[i] != 0) return static_cast<int32_t>(i);
  }
  return -1;
}

// A stored position turned into a slot, and back.
enum class SlotKind { kNone, kTeam, kLocation, kTrigger };

// Pages hold positions among the used entries, while records hold slot numbers. With team slots 0,
// 2 and 5 used, position 1 is stored as slot 2. Plain numbers pass through unchanged.
int32_t ToSlot(SlotKind s, int32_t position) {
  switch (s) {
    case SlotKind::kTeam: return TriggerNthUsedTeam(position);
    case SlotKind::kLocation: return TriggerNthUsedLocation(position);
    case SlotKind::kTrigger: return TriggerNthUsedTrigger(position);
    case SlotKind::kNone: break;
  }
  return position;
}

// The inverse of ToSlot: the position of a slot is the number of used slots before it. With slots
// 0, 2 and 5 used, slot 2 has one before it and becomes position 1.
int32_t ToPosition(SlotKind s, int32_t slot) {
  switch (s) {
    case SlotKind::kTeam: return TriggerCountUsedTeams(slot);
    case SlotKind::kLocation: return TriggerCountUsedLocations(slot);
    case SlotKind::kTrigger: return TriggerCountUsedTriggers(slot);
    case SlotKind::kNone: break;
  }
  return slot;
}

// One parameter of a record, given as a pointer to the page member it comes from. The same
// description serves for reading and writing.
template <class Fields>
struct Param {
  int32_t Fields::*field;  // null: a stored 0 that is not read back
  SlotKind slotKind = SlotKind::kNone;
};

template <class Fields>
struct StoreRow {
  // All the codes here share one parameter layout.
  std::initializer_list<int> codes;
  std::vector<Param<Fields>> params;  // p1 first
};

// Spreads the rows into an array indexed by code. A code without a row keeps an empty list, so no
// numbers are stored or read for it. Each code must be below N, since it is used as an index
// without a test.
template <class Fields, size_t N>
std::array<std::vector<Param<Fields>>, N> StoreTable(std::initializer_list<StoreRow<Fields>> rows) {
  std::array<std::vector<Param<Fields>>, N> table;
  for (const auto& r : rows) {
    for (int c : r.codes) table[static_cast<size_t>(c)] = r.params;
  }
  return table;
}

using C = ConditionFields;
using CP = Param<C>;
const CP cTeam{&C::team, SlotKind::kTeam}, cLocation{&C::location, SlotKind::kLocation},
    cTrigger{&C::trigger, SlotKind::kTrigger};

// Built on the first call and shared afterwards. The order inside a row is the record's layout:
// code 16 has the count in p1, the team's slot in p2 and the location's slot in p3. Changing that
// order changes how existing records are read.
const std::array<std::vector<CP>, 49>& ConditionStore() {
  static const auto table = StoreTable<C, 49>({
      {{1}, {{&C::number}}},
      {{2}, {{&C::player}, {&C::score}}},
      {{3}, {{&C::player}, {&C::resource}}},
      {{4, 5, 7, 8, 9, 10, 19, 29}, {{&C::player}}},
      {{6}, {{&C::player}, {&C::unitType}, {&C::count}}},
      {{11}, {{&C::count}, {&C::player}}},
      {{12}, {{&C::player}, {&C::count2}}},
      {{13}, {{&C::player}, {&C::upgrade}}},
      {{14, 43}, {cTeam, cLocation}},
      {{15}, {cTeam, {&C::number}}},
      {{16}, {{&C::count}, cTeam, cLocation}},
      {{17}, {cTeam}},
      {{18}, {cTeam, {&C::count}}},
      {{20}, {cTrigger, {&C::number}}},
      {{21, 44, 45}, {{&C::specialIndex}, {&C::value}}},
      {{22, 37}, {cTeam, {&C::value}}},
      {{23}, {{&C::number}, {nullptr}}},
      {{24}, {cTeam, {&C::special}, {&C::value}}},
      {{25}, {{&C::player}, {&C::unitType}, {&C::value}}},
      {{26, 27}, {cTeam, {&C::unitType}, {&C::value}}},
      {{28}, {{&C::player}, {&C::unitType}}},
      {{30}, {{&C::player}, cLocation}},
      {{31}, {cTrigger, cTeam}},
      {{32}, {cLocation, {&C::unitType}, {&C::value}}},
      {{33}, {cLocation}},
      {{34}, {{&C::value}, {&C::special}, cTeam}},
      {{35}, {cLocation, cTeam}},
      {{36}, {{&C::value}}},
      {{38, 39, 40}, {cLocation, {&C::player}}},
      {{41, 42}, {cLocation, {&C::command}}},
      {{46, 47}, {{&C::player}, {&C::upgrade}, {&C::value}}},
  });
  return table;
}

using A = ActionFields;
using AP = Param<A>;
const AP aTeam{&A::team, SlotKind::kTeam}, aTeam2{&A::team2, SlotKind::kTeam}, aLocation{&A::location, SlotKind::kLocation},
    aLocation2{&A::location2, SlotKind::kLocation}, aTrigger{&A::trigger, SlotKind::kTrigger};

// The numbers of each action; texts and tables are handled beside them.
const std::array<std::vector<AP>, 122>& ActionStore() {
  // A row's length also fixes where a text after it begins. Code 34 has five numbers, 20 bytes, so
  // its text starts at byte 20; codes 32 and 33 have one, so the new name starts at byte 4. Codes
  // 1, 11, 13 and 56 have no row because their whole area is a text or a table.
  static const auto table = StoreTable<A, 122>({
      {{0, 7, 35, 44, 82, 83, 97}, {aLocation}},
      {{2}, {{&A::count}, {&A::unitType}, {&A::player}, aLocation}},
      {{3, 4, 53, 54, 103, 104, 111, 112}, {{&A::player}}},
      {{6}, {{&A::player2}, aLocation}},
      {{8}, {aTeam, {&A::unitType}, aLocation}},
      {{9}, {aLocation, aLocation2}},
      {{10}, {{&A::command}, aTeam, aLocation}},
      {{12, 49, 94, 95}, {aTeam, {&A::unitType}}},
      {{14, 36, 38}, {{&A::player}, {&A::resource}}},
      {{15, 37, 39}, {{&A::player}, {&A::score}}},
      {{16, 24, 52, 78}, {aTeam, aLocation}},
      {{17, 18, 91, 92}, {aTrigger}},
      {{19}, {aTeam, {&A::unitType}, {&A::unitType2}}},
      {{20, 21, 22, 23, 25, 50, 55, 58, 96}, {aTeam}},
      {{29}, {{&A::command}, aLocation, aLocation2}},
      {{30, 41, 61}, {{&A::number}}},
      {{31}, {aTeam, {&A::special}, {&A::value}}},
      {{32}, {{&A::unitType}}},
      {{33}, {aTeam}},
      {{34}, {{&A::positionOn}, {&A::positionX}, {&A::positionY}, {&A::voiceOn}, {&A::voiceNumber}}},
      {{40, 51, 57}, {aTeam, aTeam2}},
      {{43}, {aLocation, {&A::unitType}}},
      {{45}, {aTeam, {&A::upgrade}}},
      {{46}, {aTeam, aTeam2, {&A::command}}},
      {{59, 120}, {aTeam, {&A::magic}}},
      {{60, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77}, {aTeam, {&A::value}}},
      {{79}, {aTeam, {&A::value}, aLocation}},
      {{86}, {{&A::voiceOn}, {&A::voiceNumber}}},
      {{87}, {aTeam, aLocation, {&A::value}}},
      {{88}, {aTeam, {&A::player}}},
      {{89}, {{&A::positionOn}, {&A::positionX}, {&A::positionY}, {&A::value}}},
      {{90, 93}, {aTeam, {&A::direction}}},
      {{98, 99}, {aLocation, {&A::player}, {&A::unitType}}},
      {{100, 116, 117}, {{&A::player}, {&A::value}}},
      {{101, 102, 109}, {{&A::direction}, {&A::value}}},
      {{105, 106}, {{&A::value}}},
      {{110}, {{&A::player}, aLocation}},
      {{115, 119}, {{&A::player}, {&A::unitType}}},
      {{118}, {{&A::positionX}, {&A::positionY}}},
  });
  return table;
}

// Parameters are numbered from 1, so p9 lies at byte 32. The copy avoids any demand on the
// alignment of the byte area.
void PutInt(uint8_t* params, int n, int32_t v) { std::memcpy(params + (n - 1) * 4, &v, 4); }
int32_t GetInt(const uint8_t* params, int n) {
  int32_t v;
  std::memcpy(&v, params + (n - 1) * 4, 4);
  return v;
}

// Only the parameters in the row are written; later bytes of the area keep what they held. A null
// member still takes up its place, as a 0.
template <class Fields>
void StoreParams(const Fields& f, const std::vector<Param<Fields>>& params, uint8_t* area) {
  int n = 1;
  for (const auto& p : params) PutInt(area, n++, p.field ? ToSlot(p.slotKind, f.*p.field) : 0);
}

// Fields the row does not name keep their earlier values. The number advances past a null member
// too, otherwise every parameter after it would be read one place early.
template <class Fields>
void FillParams(const uint8_t* area, const std::vector<Param<Fields>>& params, Fields& f) {
  int n = 1;
  for (const auto& p : params) {
    if (p.field) f.*p.field = ToPosition(p.slotKind, GetInt(area, n));
    ++n;
  }
}

// A text into the area from `byte`, cut on a character boundary to `limit`
// bytes; with `clearTo`, the bytes up to it after the text are zero.
void PutText(uint8_t* area, size_t byte, const std::string& text, size_t limit, size_t clearTo) {
  const std::string_view cut = plat::cp949::CutToBytes(text, limit);
  if (clearTo > byte) std::memset(area + byte, 0, clearTo - byte);
  std::memcpy(area + byte, cut.data(), cut.size());
  // The closing zero comes on top of `limit`, so a text of full length takes limit + 1 bytes from
  // `byte`. When `clearTo` is 0, old bytes after this zero stay in place.
  area[byte + cut.size()] = 0;
}

// The length is bounded by the end of the area, so a text without a closing zero stops there
// instead of running on into other memory.
std::string GetText(const uint8_t* area, size_t byte) {
  const char* at = reinterpret_cast<const char*>(area) + byte;
  return std::string(at, strnlen(at, TRIGGER_ACTION_BYTES - byte));
}

}  // namespace

// The place in this list is the list index: index 2 stands for code 23. Code 6 has a parameter row
// but no place here, so its records can be read and stored although ConditionCodeListed(6) is
// false.
const std::array<uint8_t, kConditionOrderSlots> kConditionOrder = Order<kConditionOrderSlots>(
    {0, 1, 23, 36, 2, 7, 8, 3, 4, 5, 9, 10, 11, 12, 13, 28, 19, 29, 30, 25, 17, 18, 14, 15, 22, 37, 26, 27, 34, 24,
     33, 32, 39, 40, 38, 41, 42, 35, 43, 16, 31, 20, 21, 44, 45, 46, 47});
// Index 0 stands for code 1 and index 10 for code 0. Codes 50 and 110 have parameter rows but no
// place in this list.
const std::array<uint8_t, kActionOrderSlots> kActionOrder = Order<kActionOrderSlots>(
    {1,   34,  89,  13,  5,   2,   3,   4,   14,  15,  0,  6,  7,  9,   35,  43,  44,  29,  21,  22,  23,  16,
     24,  25,  20,  12,  19,  33,  32,  36,  37,  38,  39, 53, 54, 11,  47,  48,  61,  30,  41,  58,  55,  40,
     51,  52,  57,  10,  8,   31,  46,  45,  49,  59,  120, 60, 62, 63,  64,  65,  66,  67,  68,  69,  70,  71,
     72,  73,  74,  75,  76,  77,  78,  79,  87,  88,  90, 93, 94, 95,  86,  26,  56,  80,  81,  27,  28,  42,
     84,  85,  82,  83,  17,  18,  91,  92,  96,  97,  98, 99, 100, 101, 102, 109, 103, 104, 105, 106, 107, 108,
     111, 112, 113, 114, 115, 119, 116, 117, 118});

int32_t ConditionCodeFromIndex(int32_t index) { return CodeFromIndex(kConditionOrder, index); }
// A code that is not listed falls back to index 0, the same answer as for the first entry. Callers
// that must tell the two apart need ConditionCodeListed.
int32_t IndexFromConditionCode(int32_t code) {
  const int32_t i = IndexFromCode(kConditionOrder, code);
  return i < 0 ? 0 : i;
}
int32_t ActionCodeFromIndex(int32_t index) { return CodeFromIndex(kActionOrder, index); }
// Index 0 is also the answer for an unlisted action code, and converting it back gives code 1, not
// the code passed in. ActionCodeListed tells the cases apart.
int32_t IndexFromActionCode(int32_t code) {
  const int32_t i = IndexFromCode(kActionOrder, code);
  return i < 0 ? 0 : i;
}
bool ConditionCodeListed(int32_t code) { return IndexFromCode(kConditionOrder, code) >= 0; }
bool ActionCodeListed(int32_t code) { return IndexFromCode(kActionOrder, code) >= 0; }

ActionFields::ActionFields() {
  // Each player starts with only their own bit in both masks, so slot 3 gets 8: allied with, and
  // seeing for, nobody else.
  for (int i = 0; i < kPlayerSlots; ++i) allies[i] = vision[i] = int32_t{1} << i;
  // Every byte of both tables starts as 1, so a page whose record has no such tables still holds a
  // full set.
  std::memset(unitAvailability, 1, sizeof unitAvailability);
  std::memset(buildingAvailability, 1, sizeof buildingAvailability);
}

void StoreCondition(const ConditionFields& f, TriggerCondition& c) {
  // Another code's parameters would mean something else to this one.
  if (c.code != f.code) std::memset(c.p, 0, sizeof c.p);
  // The code is taken over even when it is out of range; only the parameters are skipped then. The
  // limit of 49 is the size of the condition table and must change with it.
  c.code = f.code;
  if (f.code < 0 || f.code >= 49) return;
  uint8_t area[sizeof c.p];
  // The work starts from the record's present parameters, so with an unchanged code those outside
  // the row survive the store.
  std::memcpy(area, c.p, sizeof area);
  StoreParams(f, ConditionStore()[static_cast<size_t>(f.code)], area);
  std::memcpy(c.p, area, sizeof area);
}

// Changing the code wipes the whole area first, so no piece of an old text or table is left to be
// read as a number. With the same code, only what that code uses is overwritten.
void StoreAction(const ActionFields& f, TriggerAction& a) {
  if (a.code != f.code) std::memset(a.params, 0, sizeof a.params);
  a.code = f.code;
  if (f.code < 0 || f.code >= 122) return;
  uint8_t* area = a.params;
  StoreParams(f, ActionStore()[static_cast<size_t>(f.code)], area);
  switch (f.code) {
    case 1: PutText(area, 0, f.text, kShortTextBytes, kShortTextBytes); break;
    case 13: PutText(area, 0, f.text, kWholeTextBytes, 0); break;
    case 32:
    // Byte 4 follows p1, which StoreParams has just written with the unit type or the team's slot.
    case 33: PutText(area, 4, f.newName, kNewNameBytes, 0); break;
    // The clearing limit counts from the start of the area, not from the text, hence the added 20.
    case 34: PutText(area, 20, f.text, kShortTextBytes, 20 + kShortTextBytes); break;
    case 11:
      for (int i = 0; i < kPlayerSlots; ++i) {
        // The ally masks take p1 onwards and the vision masks p9 onwards, one number for each
        // player slot; more than eight slots would make the two overlap.
        PutInt(area, 1 + i, f.allies[i]);
        PutInt(area, 9 + i, f.vision[i]);
      }
      break;
    case 56:
      // The two tables lie back to back as raw bytes, so the second one's offset is the size of
      // the first. FillAction relies on the same sizes.
      std::memcpy(area, f.unitAvailability, sizeof f.unitAvailability);
      std::memcpy(area + sizeof f.unitAvailability, f.buildingAvailability, sizeof f.buildingAvailability);
      break;
    default: break;
  }
}

void StoreTrigger(const ConditionFields& c, const ActionFields& a, TriggerRecord& r) {
  // Any nonzero flag is stored as 1, while FillCondition takes the stored value over as it is.
  r.keep = c.keep != 0 ? 1 : 0;
  StoreCondition(c, r.condition);
  StoreAction(a, r.action);
}

// Apart from `keep` and `code`, only the fields in the code's row are set. Everything else in `f`
// stays, so a caller wanting defaults there must pass a fresh object.
void FillCondition(const TriggerRecord& r, ConditionFields& f) {
  f.keep = r.keep;
  f.code = r.condition.code;
  if (f.code < 0 || f.code >= 49) return;
  uint8_t area[sizeof r.condition.p];
  std::memcpy(area, r.condition.p, sizeof area);
  FillParams(area, ConditionStore()[static_cast<size_t>(f.code)], f);
}

void FillAction(const TriggerAction& a, ActionFields& f) {
  f.code = a.code;
  // An unknown code is still handed to the page, but its parameters are left unread because the
  // table has no entry for it.
  if (f.code < 0 || f.code >= 122) return;
  const uint8_t* area = a.params;
  FillParams(area, ActionStore()[static_cast<size_t>(f.code)], f);
  switch (f.code) {
    case 1:
    // Both whole-area texts are read alike, up to the closing zero, although they are stored with
    // different length limits.
    case 13: f.text = GetText(area, 0); break;
    case 32:
    case 33: f.newName = GetText(area, 4); break;
    case 34: f.text = GetText(area, 20); break;
    case 11:
      for (int i = 0; i < kPlayerSlots; ++i) {
        f.allies[i] = GetInt(area, 1 + i);
        f.vision[i] = GetInt(area, 9 + i);
      }
      break;
    case 56:
      std::memcpy(f.unitAvailability, area, sizeof f.unitAvailability);
      std::memcpy(f.buildingAvailability, area + sizeof f.unitAvailability, sizeof f.buildingAvailability);
      break;
    default: break;
  }
}
