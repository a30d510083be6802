/*
 * Moves records between gRosterTables and the text values of the two table pages, with no window
 * involved. Showing a record turns its fields, names and type lists into texts keyed by control
 * id; storing parses the texts into a copy of the record and writes it back when nothing is
 * refused. Field tables and list tables describe where each control's value lies, so both pages
 * share the same templates. ItemForm and UpgradeForm keep the current record's number and store it
 * before moving to another. The upgrade page then also computes its formula values from the stored
 * record.
 */
#include "tools/rostermill/core/table_forms.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/records/packed.h"
#include "tools/common/text_format.h"
#include "tools/rostermill/core/roster_messages.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_form_lists.h"
#include "world/records/level_formulas.h"

namespace {

using RK = RecordFieldKind;
using I = ItemRecord;
using U = UpgradeRecord;


// A line's position in these lists is the number the record holds. The upper bounds in kItemFields
// follow from the line counts: four purposes allow up to 3, seven colours up to 6. Adding a line
// means raising the bound there too.
const char* const kPurpose[] = {"공통", "무기류", "방어류", "먹거리"};
const char* const kColours[] = {"기본", "흰색", "파랑", "노랑", "검정", "빨강", "색깔은 추후에 바뀜"};
const char* const kBackColours[] = {"없음", "흰색", "파랑", "노랑", "검정", "빨강", "색깔은 추후에 바뀜"};
const char* const kUnitModes[] = {"모두 사용 가능 (캐릭터, 건물)", "사용 가능한 나열 이용", "사용 불가능 나열 이용",
                                  "모든 캐릭터가 사용 가능합니다.", "모든 건물이 사용 가능합니다."};
const char* const kUseMethods[] = {"가지면 효과 발생(무한)",
                                   "가지면 사용량 만큼 효과 발생",
                                   "사용하면 효과 발생(1회)",
                                   "사용하면 효과 발생(사용 량)",
                                   "땅에 떨어져 있는 것 건딜면 자동 효과 발생(소멸함)",
                                   "땅에 떨어져 있는 것 건딜면 자동 효과 발생(비소멸)",
                                   "부착시켜 몇 초후 사용됨(대상 모든유닛/건물)"};
const char* const kHolders[] = {"모든 캐릭", "모든 건물", "모든 캐릭,건물", "해당 사용자만", "아무도 주울수 없음"};

// The ids match those of the same fields in kItemFields, which is what ties a drop-down to its
// record value.
const ItemComboList kItemCombos[] = {
    {1486, kPurpose}, {1482, kColours}, {1459, kBackColours}, {1446, kUnitModes}, {1484, kUseMethods}, {1510, kHolders},
};

#define INT_FIELD(id, field, label) {id, RK::kInt, offsetof(I, field), label, kFormIntMin, kFormIntMax}
// The three kBit rows share the one flags word and differ in their last number, the bit: 0, 1 and
// 2. Name and description have no row, so they are shown but not stored from the form.
const RecordFormField kItemFields[] = {
    {1486, RK::kInt, offsetof(I, purpose), "용도", -1, 3},
    {1482, RK::kInt, offsetof(I, textColour), "글자색", -1, 6},
    {1459, RK::kInt, offsetof(I, backColour), "바탕색", -1, 6},
    {1446, RK::kInt, offsetof(I, unitMode), "사용 가능한 유닛 결정", -1, 4},
    {item_id::kIcon, RK::kInt, offsetof(I, icon), "icon", kFormIntMin, kFormIntMax},
    INT_FIELD(1447, buildTime, "시간"),
    INT_FIELD(1448, berryCost, "베리"),
    INT_FIELD(1449, foodCost, "먹거리"),
    INT_FIELD(1450, waterCost, "물"),
    {1451, RK::kHotkeyWord, offsetof(I, hotkey), "생산 단축키"},
    {1509, RK::kBit, offsetof(I, flags), "맵 에디터에서 사용불가", 0, 0, 0},
    {1511, RK::kBit, offsetof(I, flags), "상점에서 판매 하지 않음", 0, 0, 1},
    {1512, RK::kBit, offsetof(I, flags), "아바타겜서 난수 생성됨", 0, 0, 2},
    {1454, RK::kInt, offsetof(I, shopPrice), "상점 판매가", 0, kFormIntMax},
    {1455, RK::kInt, offsetof(I, autoDeleteTime), "자동삭제 시간", 0, kFormIntMax},
    {1456, RK::kInt, offsetof(I, randomValue), "난수 발생값", 0, 9999999},
    {1484, RK::kInt, offsetof(I, useMethod), "사용 방법 결정", -1, 6},
    INT_FIELD(1382, useAmount, "기본 사용 량(수)"),
    {1510, RK::kInt, offsetof(I, holder), "아이템 가질수 있는 대상", -1, 4},
    INT_FIELD(1452, maxHp, "MAX HP"),
    INT_FIELD(1453, maxMp, "MAX MP"),
    INT_FIELD(1268, hp, "HP"),
    INT_FIELD(1269, mp, "MP"),
    INT_FIELD(1270, op, "OP"),
    INT_FIELD(1457, dp, "DP"),
    INT_FIELD(1458, vp, "VP"),
    INT_FIELD(1463, attackSpeed, "공격속도"),
    INT_FIELD(1464, attackRange, "공격거리"),
    INT_FIELD(1465, moveSpeed, "이동속도"),
    INT_FIELD(1466, sight, "시야"),
    INT_FIELD(1467, load, "싣기"),
    INT_FIELD(1468, special, "특수"),
    INT_FIELD(1469, detection, "디텍"),
    INT_FIELD(1470, cloaking, "클록킹"),
    INT_FIELD(1471, exp, "경험치"),
    INT_FIELD(1472, level, "레벨"),
    INT_FIELD(1273, berry, "베리"),
    INT_FIELD(1474, food, "먹거리"),
    INT_FIELD(1475, money, "돈"),
    INT_FIELD(1140, magic, "마법"),
    INT_FIELD(1477, summonUnit, "유닛소환"),
    INT_FIELD(1478, changeUnit, "유닛변경"),
    INT_FIELD(1479, reserve2, "예비2"),
    INT_FIELD(1480, reserve3, "예비3"),
    INT_FIELD(1481, reserve4, "예비4"),
};
#undef INT_FIELD

// Item lists keep an entry in one byte, hence 0 to 255; upgrade lists keep four bytes and take the
// form's full number range.
constexpr NumberListRule kItemUnitRule = {"사용 가능한 유닛", ITEM_UNIT_TYPE_CAPACITY, 0, 255};
constexpr NumberListRule kItemRequiredRule = {"생산 필요사항", ITEM_REQUIRED_CAPACITY, 0, 255};
constexpr NumberListRule kUpgradeUnitRule = {"영향을 받는 유닛 번호들", UPGRADE_TYPE_CAPACITY, kFormIntMin, kFormIntMax};
constexpr NumberListRule kUpgradeBuildingRule = {"필요건물 번호", UPGRADE_TYPE_CAPACITY, kFormIntMin, kFormIntMax};

// The unit names of the entries, each followed by ", " (CP949, as the form's
// other texts).
std::string UnitNames(const std::vector<int32_t>& entries) {
  std::string text;
  for (int32_t e : entries) {
    const int64_t n = e;
    // A negative entry becomes the largest number, which no name table reaches, so it adds an
    // empty name. The separator is still added, which keeps the names in step with the numbers: 2,
    // -1, 5 shows a gap between two commas.
    const uint32_t number = n < 0 || n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
    text += std::string(gRosterNames.unitNames.GetItem(number)) + ", ";
  }
  return text;
}

// A list of unit type numbers in a record: its edit, the text beside it
// with the types' names, where its entries (of `size` bytes, `capacity` of
// them) and its count lie, and what it takes.
struct TypeListField {
  int32_t edit, names;
  // Offsets into the record, then the bytes of one entry: 1 or 4, the two sizes that the show and
  // store code tells apart.
  size_t entries, count, size;
  NumberListRule rule;
};

const TypeListField kItemLists[] = {
    {item_id::kUnitTypes, item_id::kUnitNames, offsetof(I, unitTypes), offsetof(I, unitCount), 1, kItemUnitRule},
    {item_id::kRequired, item_id::kRequiredNames, offsetof(I, requiredTypes), offsetof(I, requiredCount), 1,
     kItemRequiredRule},
};
const TypeListField kUpgradeLists[] = {
    {upgrade_id::kUnitTypes, upgrade_id::kUnitNames, offsetof(U, unitTypes), offsetof(U, unitCount), 4,
     kUpgradeUnitRule},
    {upgrade_id::kBuildings, upgrade_id::kBuildingNames, offsetof(U, buildingTypes), offsetof(U, buildingCount), 4,
     kUpgradeBuildingRule},
};

int32_t ReadWord(const void* r, size_t offset) {
  int32_t v;
  // Copying bytes works at any offset, whatever the alignment, where reading through an int
  // pointer would need an aligned address.
  std::memcpy(&v, static_cast<const char*>(r) + offset, 4);
  return v;
}

// The lists' entries (their counts taken within the capacity) in their
// edits, and the names beside them.
void ShowTypeLists(const void* r, std::span<const TypeListField> lists, FormValues& values) {
  for (const TypeListField& l : lists) {
    // The count comes from the record and may have been loaded from a file, so it is limited
    // before it drives reads from the array: -5 shows nothing, and one above the capacity stops at
    // the last entry.
    const int32_t count = std::clamp(ReadWord(r, l.count), 0, l.rule.capacity);
    std::vector<int32_t> entries;
    for (int32_t i = 0; i < count; ++i) {
      const char* at = static_cast<const char*>(r) + l.entries + i * l.size;
      // The cast to unsigned keeps byte 200 at 200; as a signed char it would show as -56.
      entries.push_back(l.size == 1 ? static_cast<uint8_t>(*at) : ReadWord(at, 0));
    }
    values[l.edit] = FormatNumberList(entries);
    values[l.names] = UnitNames(entries);
  }
}

// Parses every list first; only when all are taken are they written, each
// zeroed behind its entries.
std::optional<FormRefusal> StoreTypeLists(void* r, std::span<const TypeListField> lists, const FormValues& values) {
  std::vector<std::vector<int32_t>> parsed(lists.size());
  for (size_t k = 0; k < lists.size(); ++k) {
    // A returned line is the reason for refusal. It goes back with the id of the edit at fault,
    // and the record has not been written yet.
    if (auto line = ParseTypeList(FormValue(values, lists[k].edit), lists[k].rule, parsed[k])) {
      return FormRefusal{lists[k].edit, *line};
    }
  }
  for (size_t k = 0; k < lists.size(); ++k) {
    const TypeListField& l = lists[k];
    char* base = static_cast<char*>(r) + l.entries;
    // Clearing the whole array first leaves no old entries behind a list that became shorter: 4,
    // 7, 9 replaced by 5 is stored as 5, 0, 0 with a count of 1.
    std::memset(base, 0, static_cast<size_t>(l.rule.capacity) * l.size);
    for (size_t i = 0; i < parsed[k].size(); ++i) {
      // Relies on the rule given to the parser: more entries than the capacity would run past the
      // array, and a value above 255 would lose its high bits in a byte.
      if (l.size == 1) base[i] = static_cast<char>(parsed[k][i]);
      else std::memcpy(base + i * 4, &parsed[k][i], 4);
    }
    const int32_t count = static_cast<int32_t>(parsed[k].size());
    std::memcpy(static_cast<char*>(r) + l.count, &count, 4);
  }
  return std::nullopt;
}

// A table record into a form's values, and the form's values into a copy of
// it that replaces it only when nothing was refused. Numbers outside the
// table are ignored.
template <typename Record>
void ShowTableRecord(const std::vector<Record>& table, int32_t i, std::span<const RecordFormField> fields,
                     std::span<const TypeListField> lists, int32_t nameId, int32_t descriptionId, FormValues& values) {
  // The values stay as they were, so the form goes on showing its earlier texts.
  if (i < 0 || i >= static_cast<int32_t>(table.size())) return;
  const Record& r = table[static_cast<size_t>(i)];
  ShowRecordFields(fields, &r, values);
  values[nameId] = std::string(plat::FieldText(r.name));
  values[descriptionId] = std::string(plat::FieldText(r.description));
  ShowTypeLists(&r, lists, values);
}

template <typename Record, typename Finish>
std::optional<FormRefusal> StoreTableRecord(std::vector<Record>& table, int32_t i,
                                            std::span<const RecordFormField> fields,
                                            std::span<const TypeListField> lists, const FormValues& values,
                                            Finish finish) {
  // No refusal is returned here, the same answer as a successful store. UpgradeForm depends on it:
  // its first Choose stores record -1 and must be able to go on.
  if (i < 0 || i >= static_cast<int32_t>(table.size())) return std::nullopt;
  // Both store steps work on this copy. If the fields are taken but a list is refused, the changed
  // fields are dropped with it.
  Record r = table[static_cast<size_t>(i)];
  if (auto refusal = StoreRecordFields(fields, values, r)) return refusal;
  if (auto refusal = StoreTypeLists(&r, lists, values)) return refusal;
  // The index always becomes the position in the table, whatever number the record carried before.
  r.index = i;
  // Runs after every check has passed, as the last change before the record is put back.
  finish(r);
  table[static_cast<size_t>(i)] = r;
  return std::nullopt;
}

std::vector<RecordFormField> MakeUpgradeFields() {
  std::vector<RecordFormField> fields = {
      {upgrade_id::kHotkey, RK::kHotkeyWord, offsetof(U, hotkey), "단축 키"},
      {upgrade_id::kMaxLevel, RK::kInt, offsetof(U, maxLevel), "최고단계", 0, 99999999},
  };
  // Each formula adds four fields, so 22 formulas and the two fields above make 90. The offset is
  // built in two parts: formula 2 starts two PropertyFormula sizes into the array, and the
  // member's own offset is added to that. The row's shown control is left out because its value is
  // computed, not stored.
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) {
    const size_t at = offsetof(U, formulas) + k * sizeof(PropertyFormula);
    const UpgradeRow& row = kUpgradeRows[k];
    fields.push_back({row.initial, RK::kInt, at + offsetof(PropertyFormula, initial), row.label, kFormIntMin, kFormIntMax});
    fields.push_back({row.kind, RK::kInt, at + offsetof(PropertyFormula, kind), row.label, -1, 6});
    fields.push_back({row.value1, RK::kInt, at + offsetof(PropertyFormula, value1), row.label, kFormIntMin, kFormIntMax});
    fields.push_back({row.value2, RK::kInt, at + offsetof(PropertyFormula, value2), row.label, kFormIntMin, kFormIntMax});
  }
  return fields;
}

template <typename Record>
std::vector<std::string> ListLines(const std::vector<Record>& table) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < table.size(); ++i) {
    // The record holds its name in CP949, while the list lines are UTF-8.
    lines.push_back(Printf("%zu - %s", i, RosterName(plat::FieldText(table[i].name)).c_str()));
  }
  return lines;
}

}  // namespace

// Row k belongs to formulas[k] of the record: MakeUpgradeFields and Recompute both pair them by
// position, so reordering rows would store values in the wrong formulas. The numbers are the
// controls for the initial value, the shown value, the kind, value1 and value2, in that order.
const UpgradeRow kUpgradeRows[UPGRADE_FORMULA_COUNT] = {
    {"시간", 1392, 1279, 1006, 1395, 1396}, {"베리", 1393, 1278, 1007, 1397, 1398},
    {"먹거리", 1429, 1026, 1025, 1430, 1431}, {"물", 1394, 1020, 1008, 1399, 1400},
    {"HP", 1268, 1272, 1009, 1401, 1402},   {"MP", 1269, 1273, 1010, 1403, 1404},
    {"OP", 1270, 1274, 1011, 1405, 1406},   {"DP", 1271, 1275, 1012, 1407, 1408},
    {"VP", 1298, 1303, 1013, 1409, 1410},   {"공속", 1302, 1312, 1014, 1411, 1412},
    {"공거", 1304, 1313, 1015, 1413, 1414}, {"이동", 1305, 1314, 1016, 1415, 1416},
    {"시야", 1306, 1315, 1017, 1417, 1418}, {"싣기", 1307, 1316, 1018, 1419, 1420},
    {"채취", 1308, 1317, 1019, 1421, 1422}, {"특수", 1309, 1318, 1021, 1423, 1424},
    {"디텍", 1310, 1319, 1022, 1425, 1426}, {"은폐", 1311, 1320, 1023, 1427, 1428},
    {"예비1", 1321, 1322, 1027, 1432, 1433}, {"예비2", 1323, 1324, 1028, 1434, 1435},
    {"예비3", 1325, 1328, 1029, 1436, 1437}, {"예비4", 1329, 1330, 1030, 1438, 1439},
};

// The position is the kind number. As the lines word it, initial 10 with value1 5 at level 3 gives
// 10 + 5 * 2 = 20 for kind 1; kind 3 with value2 2 at level 5 gives 10 + 5 * (4 / 2) = 20.
const char* const kUpgradeKindLines[7] = {
    "0 - 증가하지 않음",
    "1 - 최초값 + [값1] * (단계-1)",
    "2 - 최초값 + [값1] * (단계-1) + [값2]",
    "3 - 최초값 + [값1] * ((단계-1) / [값2])",
    "4 - 최초값 + [값1] * (단계-1) + [값2] ! (단계-1)",
    "5 - 추가중",
    "",
};

std::span<const ItemComboList> ItemComboLines() { return kItemCombos; }
std::span<const RecordFormField> ItemFormFields() { return kItemFields; }
std::span<const RecordFormField> UpgradeFormFields() {
  // Built on the first call and kept for the rest of the program, so the returned span stays
  // valid.
  static const std::vector<RecordFormField> fields = MakeUpgradeFields();
  return fields;
}

std::vector<std::string> ItemListLines() { return ListLines(gRosterTables.items); }
std::vector<std::string> UpgradeListLines() { return ListLines(gRosterTables.upgrades); }

// From 5 a step of -2 gives 3; from 1 a step of -1 would give 0 and gives 1 instead.
int64_t SpinStepPosition(int64_t position, int64_t step) { return position + step <= 0 ? 1 : position + step; }

// Items.

void ItemForm::Start() {
  // Needs the tables to be made already: with no records, nothing is shown and the values stay
  // empty.
  current = 0;
  RecordToControls(0);
}

void ItemForm::RecordToControls(int32_t i) {
  ShowTableRecord(gRosterTables.items, i, ItemFormFields(), kItemLists, item_id::kName, item_id::kDescription, values);
}

std::optional<FormRefusal> ItemForm::ControlsToRecord(int32_t i) {
  // These parts are zeroed at every store, so bytes a loaded file had there do not outlive an edit
  // of the record.
  return StoreTableRecord(gRosterTables.items, i, ItemFormFields(), kItemLists, values, [](ItemRecord& r) {
    std::memset(r.cleared140, 0, sizeof r.cleared140);
    std::memset(r.cleared156, 0, sizeof r.cleared156);
    std::memset(r.cleared616, 0, sizeof r.cleared616);
  });
}

std::optional<FormRefusal> ItemForm::Choose(int32_t i) {
  // Has to come before current changes, or the texts of the old record would be written into the
  // new one. On a refusal the typed texts and current both stay, so the user can correct the
  // value.
  if (auto refusal = ControlsToRecord(current)) return refusal;
  current = i;
  RecordToControls(current);
  return std::nullopt;
}

std::optional<FormRefusal> ItemForm::Reparse() {
  if (auto refusal = ControlsToRecord(current)) return refusal;
  // Showing the record again replaces the typed list by its parsed form and brings the names
  // beside it up to date.
  RecordToControls(current);
  return std::nullopt;
}

int32_t ItemForm::Icon() const {
  const std::optional<int64_t> n = ParseFormNumber(FormValue(values, item_id::kIcon));
  // The number is checked in 64 bits before it is narrowed. Text that is no number, or one too
  // large for 32 bits, gives -1.
  return n && *n >= INT32_MIN && *n <= INT32_MAX ? static_cast<int32_t>(*n) : -1;
}

// Changes the control's text alone; the record takes the icon at the next store.
void ItemForm::SetIcon(int32_t icon) { values[item_id::kIcon] = std::to_string(icon); }

// Upgrades.

void UpgradeForm::Start() {
  // With no current record the first Choose has nothing to store, so the starting values below
  // never reach the table.
  current = -1;
  // Recompute refuses a level that is not a number of at least 1, so the edit needs a valid one
  // before the first choice.
  values[upgrade_id::kLevel] = "1";
  values[upgrade_id::kMaxLevel] = "1";
  for (const UpgradeRow& row : kUpgradeRows) {
    values[row.kind] = "-1";
    values[row.initial] = values[row.value1] = values[row.value2] = values[row.shown] = "0";
  }
}

void UpgradeForm::RecordToControls(int32_t i) {
  ShowTableRecord(gRosterTables.upgrades, i, UpgradeFormFields(), kUpgradeLists, upgrade_id::kName,
                  upgrade_id::kDescription, values);
}

std::optional<FormRefusal> UpgradeForm::ControlsToRecord(int32_t i) {
  return StoreTableRecord(gRosterTables.upgrades, i, UpgradeFormFields(), kUpgradeLists, values, [](UpgradeRecord&) {});
}

std::optional<FormRefusal> UpgradeForm::Choose(int32_t i) {
  if (auto refusal = ControlsToRecord(current)) return refusal;
  current = i;
  RecordToControls(current);
  // By now the choice has been made, so a refusal from here, such as for a bad level text, comes
  // back with current already at the new record. A refusal from the store above leaves current at
  // the old one.
  return Recompute();
}

std::optional<FormRefusal> UpgradeForm::Recompute() {
  // Also guards the direct indexing of the table further down.
  if (current < 0 || current >= static_cast<int32_t>(gRosterTables.upgrades.size())) return std::nullopt;
  const std::string text = FormValue(values, upgrade_id::kLevel);
  const std::optional<int64_t> level = ParseFormNumber(text);
  // The level is checked before the store, so a bad level leaves the record unchanged too. The
  // typed text is converted because the form's texts are CP949 and the message is UTF-8.
  if (!level) return FormRefusal{upgrade_id::kLevel, Printf(roster_text::kNotANumber, "해당단계", RosterName(text).c_str())};
  if (*level < 1 || *level > kFormIntMax) {
    // The level is 64 bits wide and the message prints an int, so a larger number is shown as the
    // nearest limit.
    return FormRefusal{upgrade_id::kLevel, Printf(roster_text::kValueOutOfRange, "해당단계",
                                                  static_cast<int>(std::clamp<int64_t>(*level, kFormIntMin, kFormIntMax)), 1, INT32_MAX)};
  }
  if (auto refusal = ControlsToRecord(current)) return refusal;
  // Taken after the store, so the formulas are the ones just typed. The store assigns the element
  // in place and does not resize the table, and showing the record only reads it.
  const UpgradeRecord& r = gRosterTables.upgrades[current];
  RecordToControls(current);
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) {
    // The preview takes the steps above level 1, not the level: level 1 passes 0, level 3 passes
    // 2. The check above keeps this from going negative.
    values[kUpgradeRows[k].shown] = std::to_string(UpgradeFormulaPreview(r.formulas[k], static_cast<int32_t>(*level - 1)));
  }
  return std::nullopt;
}
