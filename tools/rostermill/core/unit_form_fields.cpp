#include "tools/rostermill/core/unit_form_fields.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/cp949/cp949.h"
#include "platform/records/packed.h"
#include "tools/common/text_format.h"
#include "tools/rostermill/core/record_form_fields.h"
#include "tools/rostermill/core/roster_messages.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_form_lists.h"

namespace rt = roster_text;

const char* const kUnitBlendNames[10] = {"기본 출력",   "color dodge", "lighten",   "screen",    "dodge screen",
                                         "screen dodge", "dodge burn",  "different", "물결 효과", "기본+그림자"};

namespace {

using K = FormFieldKind;

// Control, kind, record offset, label, range, bit.
const UnitFormField kUnitFormFields[] = {
    {1010, K::kText, offsetof(UnitTypeRecord, name), "이름", 0, 63, 0},
    {1504, K::kText, offsetof(UnitTypeRecord, dataFolder), "데이타 폴더", 0, 263, 0},
    {1052, K::kCombo, offsetof(UnitTypeRecord, unitKind), "Type", 0, 2, 0},
    {1062, K::kCombo, offsetof(UnitTypeRecord, buildingClass), "건물 종류", 0, 2, 0},
    {1082, K::kUnsigned, offsetof(UnitTypeRecord, hp), "HP", 0, 4294967295, 0},
    {1085, K::kUnsigned, offsetof(UnitTypeRecord, mp), "MP", 0, 4294967295, 0},
    {1083, K::kUnsigned, offsetof(UnitTypeRecord, op), "OP", 0, 4294967295, 0},
    {1084, K::kUnsigned, offsetof(UnitTypeRecord, dp), "DP", 0, 4294967295, 0},
    {1086, K::kUnsigned, offsetof(UnitTypeRecord, vp), "VP", 0, 4294967295, 0},
    {1038, K::kCombo, offsetof(UnitTypeRecord, moveType), "이동형태", 0, 4, 0},
    {1090, K::kCombo, offsetof(UnitTypeRecord, size), "크기", 0, 2, 0},
    {1087, K::kSigned, offsetof(UnitTypeRecord, buildTime), "시간", INT32_MIN, INT32_MAX, 0},
    {1088, K::kSigned, offsetof(UnitTypeRecord, berryCost), "베리", INT32_MIN, INT32_MAX, 0},
    {1089, K::kSigned, offsetof(UnitTypeRecord, waterCost), "물", INT32_MIN, INT32_MAX, 0},
    {1048, K::kSigned, offsetof(UnitTypeRecord, foodUsed), "사용 밥 그릇수", INT32_MIN, INT32_MAX, 0},
    {1120, K::kSigned, offsetof(UnitTypeRecord, transportSlots), "싣기 방 사용수", INT32_MIN, INT32_MAX, 0},
    {1322, K::kHotkey, offsetof(UnitTypeRecord, hotkey), "생산 단축키", 0, 0, 0},
    {1257, K::kCheck, offsetof(UnitTypeRecord, selfHeal), "자체 치료 가능", 0, 0, 0},
    {1258, K::kCheck, offsetof(UnitTypeRecord, healUsesFood), "자체 치료시 식량을 사용합니다.", 0, 0, 0},
    {1262, K::kSigned, offsetof(UnitTypeRecord, combineUnit), "합체 Unit No", INT32_MIN, INT32_MAX, 0},
    {1269, K::kSigned, offsetof(UnitTypeRecord, splitUnit), "해제 Unit No", INT32_MIN, INT32_MAX, 0},
    {1064, K::kUnsigned, offsetof(UnitTypeRecord, disguiseUnit), "위장시 보일유닛 번호", 0, 4294967295, 0},
    {1091, K::kCombo, offsetof(UnitTypeRecord, groundWeapon), "공격 무기 지상", INT32_MIN, INT32_MAX, 0},
    {1078, K::kCombo, offsetof(UnitTypeRecord, airWeapon), "공격 무기 공중", INT32_MIN, INT32_MAX, 0},
    {1019, K::kSigned, offsetof(UnitTypeRecord, groundRange), "사정거리 지상", INT32_MIN, INT32_MAX, 0},
    {1027, K::kSigned, offsetof(UnitTypeRecord, airRange), "사정거리 공중", INT32_MIN, INT32_MAX, 0},
    {1020, K::kSigned, offsetof(UnitTypeRecord, sight), "시야", INT32_MIN, INT32_MAX, 0},
    {1021, K::kSigned, offsetof(UnitTypeRecord, detection), "탐지", INT32_MIN, INT32_MAX, 0},
    {1080, K::kSigned, offsetof(UnitTypeRecord, counterPriority), "반격우선 값", INT32_MIN, INT32_MAX, 0},
    {1305, K::kCombo, offsetof(UnitTypeRecord, gridWidth), "건물 사이즈 X", 0, 8, 0},
    {1007, K::kCombo, offsetof(UnitTypeRecord, gridHeight), "건물 사이즈 Y", 0, 8, 0},
    {1325, K::kCombo, offsetof(UnitTypeRecord, fireBlend), "화염 Blend", 0, 9, 0},
    {1008, K::kCombo, offsetof(UnitTypeRecord, explosionBlend), "폭파 Blend", 0, 9, 0},
    {1341, K::kCombo, offsetof(UnitTypeRecord, fireDrawMode), "건물 화염 출력방식", 0, 1, 0},
    {1343, K::kBuilding, offsetof(UnitTypeRecord, aniLength) + 10 * 4, "잔해 종류 지정", 0, 26, 0},
    {1065, K::kBuilding, offsetof(UnitTypeRecord, aniLength) + 3 * 4, "건물 화염 갯수", 0, 8, 0},
    {1066, K::kBuilding, offsetof(UnitTypeRecord, aniLength) + 7 * 4, "건물 폭파 갯수", 0, 8, 0},
    {1382, K::kFlag, offsetof(UnitTypeRecord, completeFlags), "건물 완성후 항상 ANI시 완성그림.", 0, 0, 0},
    {1383, K::kFlag, offsetof(UnitTypeRecord, completeFlags), "건물 공격 ANI시 완성그림.", 0, 0, 1},
    {1384, K::kFlag, offsetof(UnitTypeRecord, completeFlags), "건물 생산/업그레이드 ANI시 완성그림.", 0, 0, 2},
    {1009, K::kComboByte, offsetof(UnitTypeRecord, completeBlend) + 0, "완성그림 Blend 0", 0, 9, 0},
    {1011, K::kComboByte, offsetof(UnitTypeRecord, completeBlend) + 1, "완성그림 Blend 1", 0, 9, 0},
    {1012, K::kComboByte, offsetof(UnitTypeRecord, completeBlend) + 2, "완성그림 Blend 2", 0, 9, 0},
    {1179, K::kMirror, offsetof(UnitTypeRecord, mirrorDirections), "방향 뒤집기 사용", 0, 0, 0},
    {1181, K::kSigned, offsetof(UnitTypeRecord, circleSize), "표시 동그라미", INT32_MIN, INT32_MAX, 0},
    {1187, K::kSigned, offsetof(UnitTypeRecord, hpBarWidth), "체력바위치설정", INT32_MIN, INT32_MAX, 0},
    {1162, K::kCombo, offsetof(UnitTypeRecord, moveMethod), "이동 방식", 0, 1, 0},
    {1253, K::kSigned, offsetof(UnitTypeRecord, attackDelay), "공격 후 딜레이 값", 0, 1000, 0},
    {1255, K::kSigned, offsetof(UnitTypeRecord, deathDelay), "죽은 후 딜레이 값", INT32_MIN, INT32_MAX, 0},
    {1320, K::kUnsigned, offsetof(UnitTypeRecord, attackSoundChance), "공격소리 출력 확률 값(1/?)", 0, 4294967295, 0},
    {1050, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Guard", 0, 0, 0},
    {1051, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Item  usable", 0, 0, 1},
    {1049, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Repair", 0, 0, 3},
    {1095, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Move", 0, 0, 4},
    {1097, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Attack", 0, 0, 5},
    {1098, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Buildable", 0, 0, 6},
    {1094, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Gather", 0, 0, 7},
    {1100, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Catch(공룡변신)", 0, 0, 8},
    {1101, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Patrol", 0, 0, 9},
    {1099, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Load(싣기)", 0, 0, 10},
    {1119, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "합체(Combition)", 0, 0, 11},
    {1117, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "알지뢰 매설", 0, 0, 12},
    {1133, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Hold position", 0, 0, 13},
    {1134, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Set Rally Point", 0, 0, 14},
    {1118, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Throw mode", 0, 0, 15},
    {1261, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Make unit", 0, 0, 16},
    {1121, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "위장(Disguse)", 0, 0, 17},
    {1522, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Rage(원시인)", 0, 0, 18},
    {1523, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Holy Mind(엘프)", 0, 0, 19},
    {1524, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Haste(티라노)", 0, 0, 20},
    {1525, K::kFlag, offsetof(UnitTypeRecord, commandFlags), "Blood guard(데이몬)", 0, 0, 21},
    {1075, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Fallout", 0, 0, 0},
    {1102, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Thunderbolt", 0, 0, 1},
    {1103, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Shield", 0, 0, 2},
    {1053, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Mass Temper", 0, 0, 3},
    {1105, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Teleport", 0, 0, 4},
    {1106, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Jump Portal", 0, 0, 5},
    {1107, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Drop Stone", 0, 0, 6},
    {1104, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Vanish", 0, 0, 7},
    {1109, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Fake", 0, 0, 8},
    {1110, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Meteo", 0, 0, 9},
    {1108, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Resurrect", 0, 0, 10},
    {1112, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Stone Curse", 0, 0, 11},
    {1111, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Suicide", 0, 0, 12},
    {1114, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Noxious Gas", 0, 0, 13},
    {1115, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Quake", 0, 0, 14},
    {1113, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Rise Death", 0, 0, 15},
    {1386, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Sky Fallout", 0, 0, 16},
    {1387, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Blessing", 0, 0, 17},
    {1033, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Shadow force", 0, 0, 18},
    {1034, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Hide ------", 0, 0, 19},
    {1035, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Interlace", 0, 0, 20},
    {1516, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Exchange", 0, 0, 21},
    {1037, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Entangle", 0, 0, 22},
    {1517, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Hurdle", 0, 0, 23},
    {1039, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Corrupt", 0, 0, 24},
    {1040, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Rebirth", 0, 0, 25},
    {1041, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Recharage", 0, 0, 26},
    {1520, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Absorb", 0, 0, 27},
    {1521, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Bone Fighter", 0, 0, 28},
    {1042, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Air quake", 0, 0, 29},
    {1526, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Res 30", 0, 0, 30},
    {1527, K::kFlag, offsetof(UnitTypeRecord, magicFlags), "Res 31", 0, 0, 31},
    {1044, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "수리 가능", 0, 0, 0},
    {1047, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "Level Upgrade", 0, 0, 1},
    {1054, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "싣기", 0, 0, 2},
    {1055, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "독화살효과", 0, 0, 3},
    {1045, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "마법 치료(Healing)", 0, 0, 4},
    {1046, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "마법 Fake", 0, 0, 5},
    {1056, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "마법 Resurrect", 0, 0, 6},
    {1057, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "마법 Jump Portal", 0, 0, 7},
    {1058, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "마법 Gas Effect", 0, 0, 8},
    {1067, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "마법 Mass temper", 0, 0, 9},
    {1069, K::kFlag, offsetof(UnitTypeRecord, targetFlags), "Morale 영향받음.", 0, 0, 10},
    {1260, K::kFlag, offsetof(UnitTypeRecord, abilityFlags), "Cloacking", 0, 0, 0},
    {1259, K::kFlag, offsetof(UnitTypeRecord, abilityFlags), "Detector", 0, 0, 1},
    {1060, K::kFlag, offsetof(UnitTypeRecord, abilityFlags), "Support mana", 0, 0, 2},
    {1063, K::kFlag, offsetof(UnitTypeRecord, abilityFlags), "Morale", 0, 0, 3},
    {1068, K::kFlag, offsetof(UnitTypeRecord, abilityFlags), "Healing(Cure)", 0, 0, 4},
    {1070, K::kFlag, offsetof(UnitTypeRecord, abilityFlags), "Take HP when kill", 0, 0, 5},
};

constexpr int32_t kListIds[] = {1016, 1266, 1267, 1015, 1017};

template <typename T>
T Get(const UnitTypeRecord& r, size_t offset) {
  T v;
  std::memcpy(&v, reinterpret_cast<const char*>(&r) + offset, sizeof v);
  return v;
}
template <typename T>
void Put(UnitTypeRecord& r, size_t offset, T v) {
  std::memcpy(reinterpret_cast<char*>(&r) + offset, &v, sizeof v);
}

const TextList& NamesOfList(int32_t id) {
  if (id == 1015) return gRosterNames.upgradeNames;
  if (id == 1017) return gRosterNames.itemNames;
  return gRosterNames.unitNames;
}

}  // namespace

std::span<const UnitFormField> UnitFormFields() { return kUnitFormFields; }

const UnitFormField* UnitFormFieldById(int32_t id) {
  for (const UnitFormField& f : kUnitFormFields) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

void LoadFormValues(const UnitTypeRecord& record, UnitFormValues& values) {
  for (const UnitFormField& f : kUnitFormFields) {
    std::string& v = values[f.id];
    switch (f.kind) {
      case K::kText:
        v = f.offset == offsetof(UnitTypeRecord, name) ? std::string(plat::FieldText(record.name))
                                                         : std::string(plat::FieldText(record.dataFolder));
        break;
      case K::kSigned:
      case K::kCombo:
        v = std::to_string(Get<int32_t>(record, f.offset));
        break;
      case K::kUnsigned:
        v = std::to_string(Get<uint32_t>(record, f.offset));
        break;
      case K::kComboByte:
        v = std::to_string(Get<uint8_t>(record, f.offset));
        break;
      case K::kCheck:
      case K::kMirror:
        v = Get<int32_t>(record, f.offset) != 0 ? "1" : "0";
        break;
      case K::kHotkey:
        v = record.hotkey ? std::string(1, record.hotkey) : std::string();
        break;
      case K::kFlag:
        v = (Get<uint32_t>(record, f.offset) >> f.bit) & 1 ? "1" : "0";
        break;
      case K::kBuilding:
        if (record.unitKind == 2) v = std::to_string(Get<int32_t>(record, f.offset));
        break;
    }
  }
  for (int32_t id : kListIds) values[id] = UnitListText(record, static_cast<UnitListKind>(id));
}

std::optional<FormRefusal> StoreFormValues(const UnitFormValues& values, UnitTypeRecord& record) {
  UnitTypeRecord r = record;
  // The flag words are built anew from their boxes: bits without a box are 0.
  r.commandFlags = r.magicFlags = r.targetFlags = r.abilityFlags = r.completeFlags = 0;
  for (const UnitFormField& f : kUnitFormFields) {
    const std::string v = FormValue(values, f.id);
    auto refuse = [&](std::string message) { return FormRefusal{f.id, std::move(message)}; };
    switch (f.kind) {
      case K::kText: {
        if (static_cast<int64_t>(v.size()) > f.max) {
          return refuse(Printf(rt::kNameTooLong, f.label, static_cast<int>(f.max), static_cast<int>(v.size())));
        }
        char* field = reinterpret_cast<char*>(&r) + f.offset;
        std::memset(field, 0, static_cast<size_t>(f.max) + 1);
        std::memcpy(field, v.data(), v.size());
        break;
      }
      case K::kSigned:
      case K::kUnsigned:
      case K::kCombo:
      case K::kComboByte:
      case K::kBuilding: {
        if (f.kind == K::kBuilding && (f.offset != offsetof(UnitTypeRecord, aniLength) + 10 * 4 || r.unitKind != 2)) {
          break;  // the counts are written by their own controls; debris only for buildings
        }
        const std::optional<int64_t> n = ParseFormNumber(v);
        if (!n) return refuse(Printf(rt::kNotANumber, f.label, RosterName(v).c_str()));
        if (*n < f.min || *n > f.max) {
          return refuse(Printf(rt::kValueOutOfRange, f.label, static_cast<int>(std::clamp<int64_t>(*n, INT_MIN, INT_MAX)),
                               static_cast<int>(std::max<int64_t>(f.min, INT_MIN)),
                               static_cast<int>(std::min<int64_t>(f.max, INT_MAX))));
        }
        if (f.kind == K::kComboByte) Put<uint8_t>(r, f.offset, static_cast<uint8_t>(*n));
        else if (f.kind == K::kUnsigned) Put<uint32_t>(r, f.offset, static_cast<uint32_t>(*n));
        else Put<int32_t>(r, f.offset, static_cast<int32_t>(*n));
        break;
      }
      case K::kCheck:
        Put<int32_t>(r, f.offset, v == "1" ? 1 : 0);
        break;
      case K::kMirror:
        Put<int32_t>(r, f.offset, v == "1" ? 9 : 0);
        break;
      case K::kHotkey:
        if (v.size() > 1) return refuse(Printf(rt::kNameTooLong, f.label, 1, static_cast<int>(v.size())));
        r.hotkey = v.empty() ? 0 : v[0];
        break;
      case K::kFlag:
        if (v == "1") Put<uint32_t>(r, f.offset, Get<uint32_t>(r, f.offset) | (1u << f.bit));
        break;
    }
  }
  for (int32_t id : kListIds) {
    if (auto refusal = StoreUnitList(r, static_cast<UnitListKind>(id), FormValue(values, id))) {
      return FormRefusal{id, *refusal};
    }
  }
  record = r;
  return std::nullopt;
}

std::string UnitListNames(const UnitTypeRecord& record, int32_t listId) {
  std::string text;
  const TextList& names = NamesOfList(listId);
  for (int32_t n : UnitListEntries(record, static_cast<UnitListKind>(listId))) {
    text += RosterName(names.GetItem(static_cast<uint32_t>(n))) + ", ";
  }
  return text;
}
