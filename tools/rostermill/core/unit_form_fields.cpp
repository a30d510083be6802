/*
 * Moves a unit record to and from the text values of an edit form. One table ties each plain
 * control to a byte offset in UnitTypeRecord, with its kind, label, range and bit, and the shared
 * ShowRecordFields and ReadRecordFields work from its rows. Five more controls hold lists and go
 * through UnitListText and StoreUnitList instead. Loading hides the building-only values from
 * other kinds, and storing works on a copy that replaces the record only when nothing was refused.
 * UnitListNames turns a list's numbers into names from gRosterNames.
 */
#include "tools/rostermill/core/unit_form_fields.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tools/rostermill/core/roster_messages.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_form_lists.h"

// Indexed by the blend value. The blend rows in the table below accept 0 to 9, so each value they
// let through has a name here; a change to the number of names has to go with a change to those
// ranges.
const char* const kUnitBlendNames[10] = {"기본 출력",   "color dodge", "lighten",   "screen",    "dodge screen",
                                         "screen dodge", "dodge burn",  "different", "물결 효과", "기본+그림자"};

namespace {

using K = RecordFieldKind;

// Control, kind, record offset, label, range, bit.
const RecordFormField kUnitFormFields[] = {
    {1010, K::kText, offsetof(UnitTypeRecord, name), "이름", 0, 63, 0},
    {1504, K::kText, offsetof(UnitTypeRecord, dataFolder), "데이타 폴더", 0, 263, 0},
    {1052, K::kInt, offsetof(UnitTypeRecord, unitKind), "Type", 0, 2, 0},
    {1062, K::kInt, offsetof(UnitTypeRecord, buildingClass), "건물 종류", 0, 2, 0},
    {1082, K::kUnsigned, offsetof(UnitTypeRecord, hp), "HP", 0, UINT32_MAX, 0},
    {1085, K::kUnsigned, offsetof(UnitTypeRecord, mp), "MP", 0, UINT32_MAX, 0},
    {1083, K::kUnsigned, offsetof(UnitTypeRecord, op), "OP", 0, UINT32_MAX, 0},
    {1084, K::kUnsigned, offsetof(UnitTypeRecord, dp), "DP", 0, UINT32_MAX, 0},
    {1086, K::kUnsigned, offsetof(UnitTypeRecord, vp), "VP", 0, UINT32_MAX, 0},
    {1038, K::kInt, offsetof(UnitTypeRecord, moveType), "이동형태", 0, 4, 0},
    {1090, K::kInt, offsetof(UnitTypeRecord, size), "크기", 0, 2, 0},
    {1087, K::kInt, offsetof(UnitTypeRecord, buildTime), "시간", kFormIntMin, kFormIntMax, 0},
    {1088, K::kInt, offsetof(UnitTypeRecord, berryCost), "베리", kFormIntMin, kFormIntMax, 0},
    {1089, K::kInt, offsetof(UnitTypeRecord, waterCost), "물", kFormIntMin, kFormIntMax, 0},
    {1048, K::kInt, offsetof(UnitTypeRecord, foodUsed), "사용 밥 그릇수", kFormIntMin, kFormIntMax, 0},
    {1120, K::kInt, offsetof(UnitTypeRecord, transportSlots), "싣기 방 사용수", kFormIntMin, kFormIntMax, 0},
    {1322, K::kChar, offsetof(UnitTypeRecord, hotkey), "생산 단축키", 0, 0, 0},
    {1257, K::kCheck, offsetof(UnitTypeRecord, selfHeal), "자체 치료 가능", 0, 0, 0},
    {1258, K::kCheck, offsetof(UnitTypeRecord, healUsesFood), "자체 치료시 식량을 사용합니다.", 0, 0, 0},
    {1262, K::kInt, offsetof(UnitTypeRecord, combineUnit), "합체 Unit No", kFormIntMin, kFormIntMax, 0},
    {1269, K::kInt, offsetof(UnitTypeRecord, splitUnit), "해제 Unit No", kFormIntMin, kFormIntMax, 0},
    {1064, K::kUnsigned, offsetof(UnitTypeRecord, disguiseUnit), "위장시 보일유닛 번호", 0, UINT32_MAX, 0},
    {1091, K::kInt, offsetof(UnitTypeRecord, groundWeapon), "공격 무기 지상", kFormIntMin, kFormIntMax, 0},
    {1078, K::kInt, offsetof(UnitTypeRecord, airWeapon), "공격 무기 공중", kFormIntMin, kFormIntMax, 0},
    {1019, K::kInt, offsetof(UnitTypeRecord, groundRange), "사정거리 지상", kFormIntMin, kFormIntMax, 0},
    {1027, K::kInt, offsetof(UnitTypeRecord, airRange), "사정거리 공중", kFormIntMin, kFormIntMax, 0},
    {1020, K::kInt, offsetof(UnitTypeRecord, sight), "시야", kFormIntMin, kFormIntMax, 0},
    {1021, K::kInt, offsetof(UnitTypeRecord, detection), "탐지", kFormIntMin, kFormIntMax, 0},
    {1080, K::kInt, offsetof(UnitTypeRecord, counterPriority), "반격우선 값", kFormIntMin, kFormIntMax, 0},
    {1305, K::kInt, offsetof(UnitTypeRecord, gridWidth), "건물 사이즈 X", 0, 8, 0},
    {1007, K::kInt, offsetof(UnitTypeRecord, gridHeight), "건물 사이즈 Y", 0, 8, 0},
    {1325, K::kInt, offsetof(UnitTypeRecord, fireBlend), "화염 Blend", 0, 9, 0},
    {1008, K::kInt, offsetof(UnitTypeRecord, explosionBlend), "폭파 Blend", 0, 9, 0},
    {1341, K::kInt, offsetof(UnitTypeRecord, fireDrawMode), "건물 화염 출력방식", 0, 1, 0},
    {1343, K::kInt, offsetof(UnitTypeRecord, aniLength) + 10 * 4, "잔해 종류 지정", 0, 26, 0},
    {1065, K::kInt, offsetof(UnitTypeRecord, aniLength) + 3 * 4, "건물 화염 갯수", 0, 8, 0},
    {1066, K::kInt, offsetof(UnitTypeRecord, aniLength) + 7 * 4, "건물 폭파 갯수", 0, 8, 0},
    {1382, K::kBit, offsetof(UnitTypeRecord, completeFlags), "건물 완성후 항상 ANI시 완성그림.", 0, 0, 0},
    {1383, K::kBit, offsetof(UnitTypeRecord, completeFlags), "건물 공격 ANI시 완성그림.", 0, 0, 1},
    {1384, K::kBit, offsetof(UnitTypeRecord, completeFlags), "건물 생산/업그레이드 ANI시 완성그림.", 0, 0, 2},
    {1009, K::kByte, offsetof(UnitTypeRecord, completeBlend) + 0, "완성그림 Blend 0", 0, 9, 0},
    {1011, K::kByte, offsetof(UnitTypeRecord, completeBlend) + 1, "완성그림 Blend 1", 0, 9, 0},
    {1012, K::kByte, offsetof(UnitTypeRecord, completeBlend) + 2, "완성그림 Blend 2", 0, 9, 0},
    {1179, K::kMirror, offsetof(UnitTypeRecord, mirrorDirections), "방향 뒤집기 사용", 0, 0, 0},
    {1181, K::kInt, offsetof(UnitTypeRecord, circleSize), "표시 동그라미", kFormIntMin, kFormIntMax, 0},
    {1187, K::kInt, offsetof(UnitTypeRecord, hpBarWidth), "체력바위치설정", kFormIntMin, kFormIntMax, 0},
    {1162, K::kInt, offsetof(UnitTypeRecord, moveMethod), "이동 방식", 0, 1, 0},
    {1253, K::kInt, offsetof(UnitTypeRecord, attackDelay), "공격 후 딜레이 값", 0, 1000, 0},
    {1255, K::kInt, offsetof(UnitTypeRecord, deathDelay), "죽은 후 딜레이 값", kFormIntMin, kFormIntMax, 0},
    {1320, K::kUnsigned, offsetof(UnitTypeRecord, attackSoundChance), "공격소리 출력 확률 값(1/?)", 0, UINT32_MAX, 0},
    {1050, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Guard", 0, 0, 0},
    {1051, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Item  usable", 0, 0, 1},
    {1049, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Repair", 0, 0, 3},
    {1095, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Move", 0, 0, 4},
    {1097, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Attack", 0, 0, 5},
    {1098, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Buildable", 0, 0, 6},
    {1094, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Gather", 0, 0, 7},
    {1100, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Catch(공룡변신)", 0, 0, 8},
    {1101, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Patrol", 0, 0, 9},
    {1099, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Load(싣기)", 0, 0, 10},
    {1119, K::kBit, offsetof(UnitTypeRecord, commandFlags), "합체(Combition)", 0, 0, 11},
    {1117, K::kBit, offsetof(UnitTypeRecord, commandFlags), "알지뢰 매설", 0, 0, 12},
    {1133, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Hold position", 0, 0, 13},
    {1134, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Set Rally Point", 0, 0, 14},
    {1118, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Throw mode", 0, 0, 15},
    {1261, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Make unit", 0, 0, 16},
    {1121, K::kBit, offsetof(UnitTypeRecord, commandFlags), "위장(Disguse)", 0, 0, 17},
    {1522, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Rage(원시인)", 0, 0, 18},
    {1523, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Holy Mind(엘프)", 0, 0, 19},
    {1524, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Haste(티라노)", 0, 0, 20},
    {1525, K::kBit, offsetof(UnitTypeRecord, commandFlags), "Blood guard(데이몬)", 0, 0, 21},
    {1075, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Fallout", 0, 0, 0},
    {1102, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Thunderbolt", 0, 0, 1},
    {1103, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Shield", 0, 0, 2},
    {1053, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Mass Temper", 0, 0, 3},
    {1105, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Teleport", 0, 0, 4},
    {1106, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Jump Portal", 0, 0, 5},
    {1107, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Drop Stone", 0, 0, 6},
    {1104, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Vanish", 0, 0, 7},
    {1109, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Fake", 0, 0, 8},
    {1110, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Meteo", 0, 0, 9},
    {1108, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Resurrect", 0, 0, 10},
    {1112, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Stone Curse", 0, 0, 11},
    {1111, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Suicide", 0, 0, 12},
    {1114, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Noxious Gas", 0, 0, 13},
    {1115, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Quake", 0, 0, 14},
    {1113, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Rise Death", 0, 0, 15},
    {1386, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Sky Fallout", 0, 0, 16},
    {1387, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Blessing", 0, 0, 17},
    {1033, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Shadow force", 0, 0, 18},
    {1034, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Hide ------", 0, 0, 19},
    {1035, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Interlace", 0, 0, 20},
    {1516, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Exchange", 0, 0, 21},
    {1037, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Entangle", 0, 0, 22},
    {1517, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Hurdle", 0, 0, 23},
    {1039, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Corrupt", 0, 0, 24},
    {1040, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Rebirth", 0, 0, 25},
    {1041, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Recharage", 0, 0, 26},
    {1520, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Absorb", 0, 0, 27},
    {1521, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Bone Fighter", 0, 0, 28},
    {1042, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Air quake", 0, 0, 29},
    {1526, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Res 30", 0, 0, 30},
    {1527, K::kBit, offsetof(UnitTypeRecord, magicFlags), "Res 31", 0, 0, 31},
    {1044, K::kBit, offsetof(UnitTypeRecord, targetFlags), "수리 가능", 0, 0, 0},
    {1047, K::kBit, offsetof(UnitTypeRecord, targetFlags), "Level Upgrade", 0, 0, 1},
    {1054, K::kBit, offsetof(UnitTypeRecord, targetFlags), "싣기", 0, 0, 2},
    {1055, K::kBit, offsetof(UnitTypeRecord, targetFlags), "독화살효과", 0, 0, 3},
    {1045, K::kBit, offsetof(UnitTypeRecord, targetFlags), "마법 치료(Healing)", 0, 0, 4},
    {1046, K::kBit, offsetof(UnitTypeRecord, targetFlags), "마법 Fake", 0, 0, 5},
    {1056, K::kBit, offsetof(UnitTypeRecord, targetFlags), "마법 Resurrect", 0, 0, 6},
    {1057, K::kBit, offsetof(UnitTypeRecord, targetFlags), "마법 Jump Portal", 0, 0, 7},
    {1058, K::kBit, offsetof(UnitTypeRecord, targetFlags), "마법 Gas Effect", 0, 0, 8},
    {1067, K::kBit, offsetof(UnitTypeRecord, targetFlags), "마법 Mass temper", 0, 0, 9},
    {1069, K::kBit, offsetof(UnitTypeRecord, targetFlags), "Morale 영향받음.", 0, 0, 10},
    {1260, K::kBit, offsetof(UnitTypeRecord, abilityFlags), "Cloacking", 0, 0, 0},
    {1259, K::kBit, offsetof(UnitTypeRecord, abilityFlags), "Detector", 0, 0, 1},
    {1060, K::kBit, offsetof(UnitTypeRecord, abilityFlags), "Support mana", 0, 0, 2},
    {1063, K::kBit, offsetof(UnitTypeRecord, abilityFlags), "Morale", 0, 0, 3},
    {1068, K::kBit, offsetof(UnitTypeRecord, abilityFlags), "Healing(Cure)", 0, 0, 4},
    {1070, K::kBit, offsetof(UnitTypeRecord, abilityFlags), "Take HP when kill", 0, 0, 5},
};

// Controls that hold a list rather than a single field. Each id is also cast straight to
// UnitListKind, so that enum's values must equal the control ids. None of them has a row in
// kUnitFormFields, so UnitFormFieldById gives null for them. The order here is the order in which
// a store tries the lists, and so decides which refusal is reported when several lists are bad.
constexpr int32_t kListIds[] = {1016, 1266, 1267, 1015, 1017};

// Picks the name table that a list's numbers index. The ids 1016, 1266 and 1267 share the unit
// names through the last line, as would an id that is not a list at all, so a new list of another
// sort needs its own test here.
const TextList& NamesOfList(int32_t id) {
  if (id == 1015) return gRosterNames.upgradeNames;
  if (id == 1017) return gRosterNames.itemNames;
  return gRosterNames.unitNames;
}

// The fire and explosion counts and the debris kind are a building's only;
// the counts are written at once by their own controls, never by a store.
constexpr int32_t kBuildingOnlyIds[] = {1343, 1065, 1066};
// Must stay in kBuildingOnlyIds as well. That keeps it out of CommonFields, so that
// StoreFormValues can read it on its own once the kind is known.
constexpr int32_t kDebrisId = 1343;

// Loading uses this to hide values and CommonFields uses it to leave rows out, so adding an id to
// the array changes both directions at once.
bool BuildingOnly(int32_t id) {
  return std::find(std::begin(kBuildingOnlyIds), std::end(kBuildingOnlyIds), id) != std::end(kBuildingOnlyIds);
}

// Every field a store reads whatever the kind.
std::span<const RecordFormField> CommonFields() {
  // A span needs its rows side by side, but the building-only rows sit in the middle of the table,
  // so the others are copied into a vector. It is built on the first call and not changed
  // afterwards, which keeps the returned spans valid for later callers.
  static const std::vector<RecordFormField> fields = [] {
    std::vector<RecordFormField> out;
    for (const RecordFormField& f : kUnitFormFields) {
      if (!BuildingOnly(f.id)) out.push_back(f);
    }
    return out;
  }();
  return fields;
}

}  // namespace

// Hands out the whole table, building-only rows included, unlike CommonFields. The array is
// static, so the span stays valid while the program runs.
std::span<const RecordFormField> UnitFormFields() { return kUnitFormFields; }

// Searches from the top, so the first row wins if an id were ever entered twice. The pointer leads
// into the static table and must not be freed; an id without a row gives null.
const RecordFormField* UnitFormFieldById(int32_t id) {
  for (const RecordFormField& f : kUnitFormFields) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

void LoadFormValues(const UnitTypeRecord& record, FormValues& values) {
  // The shared routine shows whatever rows it is given, so the whole table goes into a temporary
  // first and is filtered on the way to `values`.
  FormValues shown;
  ShowRecordFields(kUnitFormFields, &record, shown);
  // The kind comes from the record, not from the form's Type control, which may hold an edit that
  // has not been stored yet.
  const bool building = record.unitKind == 2;
  for (auto& [id, text] : shown) {
    // For other kinds the three building-only controls keep whatever `values` held before. Their
    // offsets are entries 10, 3 and 7 of aniLength, which the folder scan fills with animation
    // lengths: a kind 0 unit with 12 steps in action 3 would otherwise show a fire count of 12,
    // above the row's limit of 8.
    if (building || !BuildingOnly(id)) values[id] = std::move(text);
  }
  for (int32_t id : kListIds) values[id] = UnitListText(record, static_cast<UnitListKind>(id));
}

std::optional<FormRefusal> StoreFormValues(const FormValues& values, UnitTypeRecord& record) {
  // Work goes on in a copy, so a refusal halfway leaves the caller's record as it was. Starting
  // from the record also carries over what is not read here, such as the fire and explosion
  // counts, and the debris kind of a unit that is not a building.
  UnitTypeRecord r = record;
  // Has to come first, because the Type control is among these rows and the test below needs the
  // new kind. If the form changes Type from 0 to 2, the debris kind is read in this same store,
  // although the old record was not a building.
  if (auto refusal = ReadRecordFields(CommonFields(), values, &r)) return refusal;
  // The kind just read decides whether the debris kind is stored.
  if (r.unitKind == 2) {
    // Makes a span of one row straight from the table. The lookup is not tested for null, so the
    // row with id 1343 must stay in kUnitFormFields.
    if (auto refusal = ReadRecordFields(std::span(UnitFormFieldById(kDebrisId), 1), values, &r)) return refusal;
  }
  for (int32_t id : kListIds) {
    // The lists go into the same copy, so a refusal in the last one also discards the plain fields
    // and the lists already taken. The first refusal ends the store.
    if (auto refusal = StoreUnitList(r, static_cast<UnitListKind>(id), FormValue(values, id))) {
      // Adds the control's id to the list's refusal, so the caller can tell which list was turned
      // down.
      return FormRefusal{id, *refusal};
    }
  }
  // The one write to the caller's record, reached only after the fields and the five lists have
  // been accepted.
  record = r;
  return std::nullopt;
}

// The one id picks both the entries of the record and the table that names them, so the two cannot
// drift apart. Names come out in the order of the entries.
std::string UnitListNames(const UnitTypeRecord& record, int32_t listId) {
  std::string text;
  const TextList& names = NamesOfList(listId);
  for (int32_t n : UnitListEntries(record, static_cast<UnitListKind>(listId))) {
    // The separator follows each name, the last one too: two entries give "A, B, ", and an empty
    // list gives an empty text. Code that joins or compares this text has to allow for the
    // trailing comma and space.
    text += RosterName(names.GetItem(static_cast<uint32_t>(n))) + ", ";
  }
  return text;
}
