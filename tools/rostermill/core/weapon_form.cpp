/*
 * Moves a weapon or magic between the editor's record and the texts of its controls, both ways.
 * Fields with a single value go through one table of byte offsets. The animation orders and sound
 * pairs are typed as number lists with their own parse and text functions, so storing the controls
 * does not store those lists. A folder scan loads the media and then resets the counts, default
 * orders and sound lists to suit them. The methods share `values` and the global record behind
 * Record(); after the record changes, WeaponShowRecord brings the controls back in step.
 */
#include "tools/rostermill/core/weapon_form.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/records/packed.h"
#include "tools/common/text_format.h"
#include "tools/rostermill/core/roster_messages.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_form_lists.h"

namespace rt = roster_text;

namespace {

using RK = RecordFieldKind;
using W = WeaponRecord;

constexpr int64_t kMin = kFormIntMin, kMax = kFormIntMax;

// Two rows for one direction. X and Y take 4 bytes each, so direction 3 has its X at byte 24 of
// moveValues and its Y at byte 28.
#define MOVE_XY(xId, yId, dir, label)                                                      \
  {xId, RK::kInt, offsetof(W, moveValues) + (dir) * 8, label " X", kMin, kMax},            \
  {yId, RK::kInt, offsetof(W, moveValues) + (dir) * 8 + 4, label " Y", kMin, kMax}

// The same rows serve storing and showing. Offsets count bytes, so the entries of advantageDamage
// lie 4 apart. In the kBit rows the last number is the bit within the mask, which lets several
// boxes share one field.
const RecordFormField kWeaponFields[] = {
    {1223, RK::kText, offsetof(W, name), "이름", 0, 63},
    {1224, RK::kInt, offsetof(W, id), "ID", -1, kMax},
    {1225, RK::kInt, offsetof(W, kind), "형태/기능", -1, 1},
    {1255, RK::kInt, offsetof(W, orderTarget), "명령 필요 대상", -1, 4},
    {1041, RK::kBit, offsetof(W, targetMask), "Land", 0, 0, 0},
    {1338, RK::kBit, offsetof(W, targetMask), "Building", 0, 0, 1},
    {1339, RK::kBit, offsetof(W, targetMask), "Fly", 0, 0, 2},
    {1340, RK::kBit, offsetof(W, targetMask), "Sky", 0, 0, 3},
    {1040, RK::kBit, offsetof(W, targetMask), "Water", 0, 0, 4},
    {1322, RK::kHotkeyByte, offsetof(W, hotkey), "단축키"},
    {1380, RK::kInt, offsetof(W, upgradeNo), "Upgrade No", kMin, kMax},
    {1379, RK::kPlusOne, offsetof(W, needLevel), "Need Level", kMin + 1, kMax},
    {1381, RK::kCheck, offsetof(W, includeAllies), "아군포함"},
    {1231, RK::kInt, offsetof(W, advantageDamage) + 0, "Land", kMin, kMax},
    {1232, RK::kInt, offsetof(W, advantageDamage) + 4, "Building", kMin, kMax},
    {1233, RK::kInt, offsetof(W, advantageDamage) + 8, "Fly", kMin, kMax},
    {1234, RK::kInt, offsetof(W, advantageDamage) + 12, "Sky", kMin, kMax},
    {1235, RK::kInt, offsetof(W, advantageDamage) + 16, "Water", kMin, kMax},
    {1209, RK::kInt, offsetof(W, advantageDamage) + 20, "Small Unit", kMin, kMax},
    {1199, RK::kInt, offsetof(W, advantageDamage) + 24, "Middle Unit", kMin, kMax},
    {1210, RK::kInt, offsetof(W, advantageDamage) + 28, "Large Unit", kMin, kMax},
    {1335, RK::kInt, offsetof(W, mpCost), "MP 소모량", kMin, kMax},
    {1337, RK::kInt, offsetof(W, hpCost), "HP 소모량", kMin, kMax},
    {1205, RK::kInt, offsetof(W, hitPointEffect), "HP", kMin, kMax},
    {1206, RK::kInt, offsetof(W, manaEffect), "MP", kMin, kMax},
    {1207, RK::kInt, offsetof(W, attackEffect), "OP", kMin, kMax},
    {1193, RK::kInt, offsetof(W, defenceEffect), "DP", kMin, kMax},
    {1208, RK::kInt, offsetof(W, radius), "범위", kMin, kMax},
    {1253, RK::kBit, offsetof(W, moveFlags), "가속도", 0, 0, 0},
    {1342, RK::kBit, offsetof(W, moveFlags), "호빙", 0, 0, 1},
    {1343, RK::kBit, offsetof(W, moveFlags), "타겟 뚫고감", 0, 0, 2},
    {1316, RK::kInt, offsetof(W, speed), "날라갈시 속도(Pixel)", kMin, kMax},
    MOVE_XY(1211, 1213, 0, "North"),
    MOVE_XY(1226, 1248, 1, "NorthEast"),
    MOVE_XY(1214, 1216, 2, "East"),
    MOVE_XY(1201, 1203, 3, "SouthEast"),
    MOVE_XY(1212, 1215, 4, "South"),
    MOVE_XY(1228, 1252, 5, "SouthWest"),
    MOVE_XY(1200, 1202, 6, "West"),
    MOVE_XY(1227, 1249, 7, "NorthWest"),
    {1331, RK::kCheck, offsetof(W, arrowSprites), "화살로 사용"},
    {1336, RK::kCheck, offsetof(W, sizedHits), "타겟 크기사용"},
    {1334, RK::kCheck, offsetof(W, flashAtMuzzle), "발동 방향 사용"},
    {1332, RK::kInt, offsetof(W, launchSound), "최초 생성시 사운드 소리 번호", -1, 5000},
    {1320, RK::kInt, offsetof(W, startBlit), "Srarting 출력", -1, 9},
    {1317, RK::kInt, offsetof(W, moveBlit), "Moving 출력", -1, 9},
    {1039, RK::kInt, offsetof(W, hitBlit), "Hitting 출력", -1, 9},
};
#undef MOVE_XY

// Indexed by WeaponOrder, so the ids must stand in the order of its values; a swap would store one
// list's text as another's.
constexpr int32_t kOrderFields[4] = {weapon_id::kStartOrder, weapon_id::kMoveOrder, weapon_id::kHitOrder,
                                     weapon_id::kHitApply};
constexpr int32_t kSoundFields[2] = {weapon_id::kMoveSounds, weapon_id::kHitSounds};

// Where an order's list and its count lie in the record.
struct OrderPlace {
  size_t list;
  size_t count;
};
// Offsets rather than pointers let one lookup serve both reading a const record and writing a
// mutable one. kHitApply leaves the switch and takes the last return.
OrderPlace PlaceOf(WeaponOrder which) {
  switch (which) {
    case WeaponOrder::kStart: return {offsetof(W, startOrder), offsetof(W, startFrames)};
    case WeaponOrder::kMove: return {offsetof(W, moveOrder), offsetof(W, moveFrames)};
    case WeaponOrder::kHit: return {offsetof(W, hitOrder), offsetof(W, hitFrames)};
    case WeaponOrder::kHitApply: break;
  }
  return {offsetof(W, strikeFrames), offsetof(W, strikeFrameCount)};
}

size_t SoundsOf(WeaponSounds which) { return which == WeaponSounds::kMove ? offsetof(W, moveSounds) : offsetof(W, hitSounds); }

// Entries of an int32 array of the record, written as bytes (the record is
// packed).
void WriteInts(WeaponRecord& r, size_t offset, const std::vector<int32_t>& v) {
  // No bound is checked, so the caller must size `v` to the field: at most WEAPON_ORDER_SIZE for
  // an order, 16 for a sound list, one for a count.
  if (!v.empty()) std::memcpy(reinterpret_cast<char*>(&r) + offset, v.data(), v.size() * 4);
}

// A typed list as the order and sound fields read it: the first 511
// characters.
std::vector<int32_t> ReadListField(const FormValues& values, int32_t id) {
  // The cut counts characters, not numbers, so a number lying across it loses its tail.
  const std::string text = FormValue(values, id);
  return SplitNumberList(std::string_view(text).substr(0, 511));
}

std::vector<std::string> NumberedLines(const TextList& names) {
  std::vector<std::string> lines;
  for (uint32_t n = 0; n < names.Count(); ++n) lines.push_back(Printf("%u %s", n, RosterName(names.GetItem(n)).c_str()));
  return lines;
}

}  // namespace

std::span<const RecordFormField> WeaponFormFields() { return kWeaponFields; }

// The stored count may be anything, so it is clamped before it sizes the copy: -3 gives 0 and 200
// gives 128. Entries of `out` past the returned count are left as they were.
int32_t WeaponOrderFill(const WeaponRecord& record, WeaponOrder which, int32_t* out) {
  const OrderPlace place = PlaceOf(which);
  const char* bytes = reinterpret_cast<const char*>(&record);
  int32_t count;
  std::memcpy(&count, bytes + place.count, 4);
  count = std::clamp(count, 0, WEAPON_ORDER_SIZE);
  if (count > 0) std::memcpy(out, bytes + place.list, static_cast<size_t>(count) * 4);
  return count;
}

std::vector<int32_t> WeaponOrderEntries(const WeaponRecord& record, WeaponOrder which) {
  // Full size first, because the fill may write that many entries; then cut to the count it
  // returns.
  std::vector<int32_t> entries(WEAPON_ORDER_SIZE);
  entries.resize(static_cast<size_t>(WeaponOrderFill(record, which, entries.data())));
  return entries;
}

std::string WeaponOrderText(const WeaponRecord& record, WeaponOrder which) {
  return FormatNumberList(WeaponOrderEntries(record, which));
}

std::array<int32_t, 16> WeaponSoundPairs(const WeaponRecord& record, WeaponSounds which) {
  std::array<int32_t, 16> pairs;
  std::memcpy(pairs.data(), reinterpret_cast<const char*>(&record) + SoundsOf(which), sizeof pairs);
  return pairs;
}

// A step of -1 ends the list, while a -1 in a sound's place does not. The pairs 0 3 and 5 1
// followed by -1 give "0 3 5 1 -1 ".
std::string WeaponSoundText(const WeaponRecord& record, WeaponSounds which) {
  const std::array<int32_t, 16> pairs = WeaponSoundPairs(record, which);
  std::string text;
  for (int p = 0; p < 8; ++p) {
    if (pairs[2 * p] == -1) return text + "-1 ";
    text += Printf("%d %d ", pairs[2 * p], pairs[2 * p + 1]);
  }
  return text;  // eight pairs fill the list: no room for the end mark
}

void WeaponForm::Start() {
  SetWeaponMode();
  WeaponShowRecord();
}

// Fills the record and also sets the first sound and sound list fields in `values`. The folder
// must be shorter than dataFolder to leave room for the end; a longer one returns before media or
// record change.
void WeaponForm::ScanInto(const std::string& folder, WeaponRecord& record) {
  if (folder.size() >= sizeof(record.dataFolder)) return Inform(Printf(rt::kPathTooLong, RosterName(folder).c_str()));
  static const MediaScanTexts kTexts = {
      "팔렛트 파일이 없습니다.",        "팔렛트 파일 불러오기 실패. (-_-;)", "팔렛트 파일 불러오기 성공. (^_^)",
      "스프라이트 파일이 없습니다.",    "스프라이트 파일 불러오기 실패.",    "스프라이트 파일은 %d개까지 읽음.",
      "소리파일이 없습니다."};
  ScanMediaFolder(media, folder, kTexts, INT32_MAX, [this](const std::string& line) { Inform(line); });
  record.startFrameCount = record.moveFrameCount = record.hitSpriteCount = 0;
  // The counts go by the files' first letters, in the order they loaded.
  std::vector<CatalogueEntry> loaded = media.sprites;
  std::sort(loaded.begin(), loaded.end(), [](auto& a, auto& b) { return a.loadNumber < b.loadNumber; });
  for (const CatalogueEntry& e : loaded) {
    // tolower needs an unsigned char value, as a negative char would be undefined. An empty name
    // counts for no letter.
    const char c = e.name.empty() ? 0 : static_cast<char>(std::tolower(static_cast<unsigned char>(e.name[0])));
    if (c == 'a') ++record.startFrameCount;
    if (c == 'b') ++record.moveFrameCount;
    if (c == 'c') ++record.hitSpriteCount;
  }
  // Sprites starting with other letters count here too, so frameCount can exceed the sum of the
  // three counts.
  record.frameCount = static_cast<int32_t>(media.sprites.size());
  record.soundCount = static_cast<int32_t>(media.sounds.size());
  // The field is set along with the record because FolderScan does not show the record afterwards.
  record.launchSound = record.soundCount > 0 ? 0 : -1;
  values[weapon_id::kFirstSound] = std::to_string(record.launchSound);
  plat::SetFieldText(record.dataFolder, folder);
  Inform(Printf("%d개의 스프라이트 파일과 %d개의 사운드 파일이 발견됨.", record.frameCount, record.soundCount));

  // Default orders: the a, b and c files in turn, as far as an order reaches.
  const int32_t counts[3] = {record.startFrameCount, record.moveFrameCount, record.hitSpriteCount};
  // The list position where the next group starts: with 3, 5 and 2 files the orders become 0 to 2,
  // 3 to 7 and 8 to 9.
  int32_t first = 0;
  for (int k = 0; k < 3; ++k) {
    const OrderPlace place = PlaceOf(static_cast<WeaponOrder>(k));
    // Zero-filled at full size, so that nothing of an earlier, longer order stays behind the
    // count.
    std::vector<int32_t> order(WEAPON_ORDER_SIZE, 0);
    const int32_t count = std::min(counts[k], WEAPON_ORDER_SIZE);
    for (int32_t i = 0; i < count; ++i) order[i] = first + i;
    WriteInts(record, place.list, order);
    WriteInts(record, place.count, {count});
    // Adds the whole count, not the clipped one: with 130 start files the start order ends at 127,
    // but the move order still begins at 130.
    first += counts[k];
  }
  std::vector<int32_t> ended(16, 0);
  // A -1 in the first step's place makes the list empty for its readers, whatever follows.
  ended[0] = -1;
  WriteInts(record, SoundsOf(WeaponSounds::kMove), ended);
  WriteInts(record, SoundsOf(WeaponSounds::kHit), ended);
  values[weapon_id::kMoveSounds] = values[weapon_id::kHitSounds] = "-1";
}

// Scans into the editor's own record and shows the result. The folder field is set first and keeps
// its text even when the scan refuses the folder as too long.
void WeaponForm::WeaponFolderScan(const std::string& folder) {
  values[weapon_id::kFolder] = folder;
  ScanInto(folder, Record());
  WeaponShowRecord();
}

// Works on the caller's record, so the controls the scan does not set itself wait for
// RecordToControls.
void WeaponForm::FolderScan(const std::string& folder, WeaponRecord& record) {
  values[weapon_id::kFolder] = folder;
  ScanInto(folder, record);
}

// Shows the fields again after storing them, so the controls read what the record now holds, a
// corrected first sound included. The typed lists reach the record through their own parse
// methods.
std::optional<FormRefusal> WeaponForm::WeaponControlsToRecord() {
  WeaponRecord& record = Record();
  std::optional<FormRefusal> refusal = StoreRecordFields(WeaponFormFields(), values, record);
  if (refusal) {
    Inform(refusal->message);
    return refusal;
  }
  record.version = WEAPON_VERSION;
  // A first sound the folder does not have is no sound.
  if (record.launchSound >= record.soundCount) record.launchSound = -1;
  ShowRecordFields(WeaponFormFields(), &record, values);
  return std::nullopt;
}

// A returned refusal tests as true, hence the reversed result. On success the whole editor record
// is copied, so parts without a control in the table, such as the orders and the data folder, come
// along.
bool WeaponForm::ControlsToRecord(WeaponRecord& record) {
  if (WeaponControlsToRecord()) return false;
  record = Record();
  return true;
}

// Leaves the list texts and the animation step alone; WeaponShowRecord sets those.
void WeaponForm::WeaponRecordToControls() {
  ShowRecordFields(WeaponFormFields(), &Record(), values);
  animation.view = 0;
  animation.size = 0;
}

void WeaponForm::RecordToControls(const WeaponRecord& record) {
  Record() = record;
  WeaponShowRecord();
}

void WeaponForm::WeaponShowRecord() {
  WeaponRecordToControls();
  for (int k = 0; k < 4; ++k) values[kOrderFields[k]] = WeaponOrderText(Record(), static_cast<WeaponOrder>(k));
  for (int k = 0; k < 2; ++k) values[kSoundFields[k]] = WeaponSoundText(Record(), static_cast<WeaponSounds>(k));
  animation.step = 0;
}

// A list that is too long is cut and stored, with a message. The case can arise because 511
// characters hold up to 256 one-digit numbers.
void WeaponForm::ParseAnimationOrder(WeaponOrder which) {
  std::vector<int32_t> numbers = ReadListField(values, kOrderFields[static_cast<int>(which)]);
  if (numbers.size() > static_cast<size_t>(WEAPON_ORDER_SIZE)) {
    Inform("스프라이트 오더의 수가 허용범위를 벗어났습니다.");
    numbers.resize(WEAPON_ORDER_SIZE);
  }
  const OrderPlace place = PlaceOf(which);
  // Counted before the padding below, which would otherwise make the count 128 whatever was typed.
  const int32_t count = static_cast<int32_t>(numbers.size());
  numbers.resize(WEAPON_ORDER_SIZE, 0);
  WriteInts(Record(), place.list, numbers);
  WriteInts(Record(), place.count, {count});
}

void WeaponForm::ParseSoundPairs(WeaponSounds which) {
  const int32_t id = kSoundFields[static_cast<int>(which)];
  const std::vector<int32_t> numbers = ReadListField(values, id);
  if (numbers.empty()) {
    // The end mark alone is enough: readers stop at it, so the old numbers behind it may stay.
    WriteInts(Record(), SoundsOf(which), {-1});
    return;
  }
  // Unlike an order, a sound list that is too long is refused whole, and the record keeps its
  // former pairs.
  if (numbers.size() > 16) {
    Inform(Printf(rt::kListTooLong, which == WeaponSounds::kMove ? "Move Snd Order" : "Hit Snd Order", 16,
                  static_cast<int>(numbers.size())));
    return;
  }
  // Behind the last number the list reads as ended.
  std::vector<int32_t> pairs = numbers;
  // "0 3 5" becomes 0 3, then 5 -1, then end marks; the half pair plays nothing, since
  // PlayFolderSound has no path for -1.
  pairs.resize(16, -1);
  WriteInts(Record(), SoundsOf(which), pairs);
}

// Fills the direction fields from one speed. The record takes them when the controls are next
// stored, so the ids below must match the MOVE_XY rows.
void WeaponForm::ApplyFlightSpeed() {
  const std::string text = FormValue(values, weapon_id::kSpeed);
  const std::optional<int64_t> parsed = ParseFormNumber(text);
  if (!parsed || *parsed < INT32_MIN || *parsed > INT32_MAX) {
    return Inform(Printf(rt::kNotANumber, "날라갈시 속도(Pixel)", RosterName(text).c_str()));
  }
  // Held in 64 bits so that negating INT32_MIN does not overflow; `put` wraps the result back into
  // 32 bits.
  const int64_t a = *parsed;
  // With the box ticked, each axis of a diagonal gets the speed over the square root of 2,
  // truncated toward zero: 10 gives 7 and 7, about 9.9 along the diagonal. Unticked, 10 and 10
  // make about 14.1.
  const int64_t d = FormValue(values, weapon_id::kRealDistance) == "1"
                        ? static_cast<int64_t>(std::trunc(static_cast<double>(a) / std::sqrt(2.0)))
                        : a;
  auto put = [&](int32_t id, int64_t v) { values[id] = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(v))); };
  // Y grows downward, so North has the negative Y.
  put(1211, 0), put(1213, -a);   // North
  put(1226, d), put(1248, -d);   // NorthEast
  put(1214, a), put(1216, 0);    // East
  put(1201, d), put(1203, d);    // SouthEast
  put(1212, 0), put(1215, a);    // South
  put(1228, -d), put(1252, d);   // SouthWest
  put(1200, -a), put(1202, 0);   // West
  put(1227, -d), put(1249, -d);  // NorthWest
  put(weapon_id::kSpeed, a);
}

// Writes both mode buttons so that one of them reads as chosen. The record stays as it is.
void WeaponForm::SetWeaponMode() {
  mode = WeaponBundleKind::kWeapon;
  values[weapon_id::kWeaponMode] = "1";
  values[weapon_id::kMagicMode] = "0";
  idLines = NumberedLines(gRosterNames.weaponNames);
  kindLines = {"Hit", "Shoot"};
}

void WeaponForm::SetMagicMode() {
  mode = WeaponBundleKind::kMagic;
  values[weapon_id::kWeaponMode] = "0";
  values[weapon_id::kMagicMode] = "1";
  idLines = NumberedLines(gRosterNames.magicNames);
  kindLines = {"치료 계열", "공격 계열"};
}

// The preview multiplies this by the target size to find a group: 9 hit sprites give 3, so S, M
// and L lie 0, 3 and 6 further on. The division drops a remainder. It depends on the box's text
// and on hitSpriteCount, so it has to run again when either changes.
void WeaponForm::UpdateHitFramesPerSize() {
  WeaponRecord& r = Record();
  r.hitSpritesPerSize = FormValue(values, weapon_id::kUseTargetSize) == "1" ? r.hitSpriteCount / 3 : r.hitSpriteCount;
}
