/*
 * Turns records into editable text and back by walking tables that describe where each field lies
 * in the raw bytes. The tables are built at compile time from the structs, so the code below them
 * names no member. For reading, the text is split into lines, each line finds its field by name,
 * and each number is checked against the field's width before its bytes are stored. Writing walks
 * the same table in order. Values go straight into the record, so lines applied before a failing
 * one stay applied.
 */
#include "world/records/record_fields.h"

#include <charconv>
#include <cstring>
#include <type_traits>

namespace {

// The array dimensions are stripped first, because is_signed is false for an array type itself.
template <class T>
constexpr bool kSigned = std::is_signed_v<std::remove_all_extents_t<T>>;

// Size of the innermost element: int32_t[3][4] gives 4, not 48.
template <class T>
constexpr uint8_t kWidth = sizeof(std::remove_all_extents_t<T>);

// Elements covered by one step of the first index: int32_t[14][8] gives 32 / 4 = 8. Plain arrays
// and single numbers give 1, which makes the index in a line count single elements.
template <class T>
constexpr uint32_t RowLength() {
  if constexpr (std::rank_v<T> >= 2) {
    return static_cast<uint32_t>(sizeof(std::remove_extent_t<T>) / sizeof(std::remove_all_extents_t<T>));
  } else {
    return 1;
  }
}

// A lone char or a char array of two dimensions is handled as numbers, not text.
template <class T>
constexpr bool kText = std::is_same_v<std::remove_all_extents_t<T>, char> && std::rank_v<T> == 1;

// The initializers must follow the member order of RecordField. The count spans all dimensions, so
// int16_t[3][4] has 24 / 2 = 12 elements. Renaming a struct member also renames it in the text
// form.
#define FIELD(Record, member)                                                                                \
  RecordField {                                                                                              \
    #member, static_cast<uint32_t>(offsetof(Record, member)), kWidth<decltype(Record::member)>,              \
        kSigned<decltype(Record::member)>, kText<decltype(Record::member)>,                                  \
        static_cast<uint32_t>(sizeof(Record::member) / kWidth<decltype(Record::member)>),                    \
        RowLength<decltype(Record::member)>()                                                                \
  }

#define U(member) FIELD(UnitTypeRecord, member)
// The order here is the order of the written lines; reading does not depend on it. A member left
// out can be neither set nor written through text.
constexpr RecordField kUnitFields[] = {
    U(version), U(dataFolder), U(name), U(unitKind), U(buildingClass), U(hp), U(op), U(dp), U(mp), U(vp),
    U(hpShare), U(opShare), U(dpShare), U(mpShare), U(vpShare), U(moveType), U(size), U(foodUsed),
    U(transportSlots), U(buildTime), U(berryCost), U(waterCost), U(sight), U(detection), U(groundWeapon),
    U(airWeapon), U(hpGainPercent), U(mpGainPercent), U(groundRange), U(airRange), U(pointFormulaKind),
    U(pointFormulaBase), U(pointFormulaValue1), U(pointFormulaValue2), U(expStep), U(counterPriority),
    U(selfHeal), U(healUsesFood), U(catchType), U(combineUnit), U(splitUnit), U(disguiseUnit), U(expBase),
    U(commandFlags), U(magicFlags), U(targetFlags), U(abilityFlags), U(requiredCount), U(requiredTypes),
    U(buildableCount), U(buildableTypes), U(producibleCount), U(producibleTypes), U(upgradeCount),
    U(upgradeTypes), U(hotkey), U(itemCount), U(itemTypes), U(attackSpeedStep), U(rangeStep),
    U(moveSpeedStep), U(sightStep), U(magicAttackStep), U(poisonStep), U(rangeMax), U(moveSpeedMax),
    U(sightMax), U(magicAttackMax), U(poisonMax), U(gridWidth), U(gridHeight), U(fireBlend),
    U(explosionBlend), U(fireDrawMode), U(completeFlags), U(completeBlend), U(hpBarX), U(hpBarY),
    U(hpBarWidth), U(hpBarHeight), U(selectRect), U(collisionRect), U(circleSize), U(circleX), U(circleY),
    U(weaponStart), U(moveStride), U(attackDelay), U(deathDelay), U(aniLength), U(aniSequence),
    U(moveMethod), U(spriteFileCount), U(frameCount), U(directionStart), U(mirrorDirections), U(exitX),
    U(exitY), U(soundFileCount), U(attackSoundChance), U(soundCount), U(soundStep), U(attackPoints),
    U(attackSoundSteps),
};
#undef U

#define W(member) FIELD(WeaponRecord, member)
constexpr RecordField kWeaponFields[] = {
    W(version), W(dataFolder), W(name), W(id), W(kind), W(orderTarget), W(targetMask), W(hotkey),
    W(upgradeNo), W(needLevel), W(advantageDamage), W(moveFlags), W(speed), W(moveValues), W(hpCost),
    W(mpCost), W(hitPointEffect), W(manaEffect), W(attackEffect), W(defenceEffect), W(radius),
    W(arrowSprites), W(frameCount), W(startFrameCount), W(moveFrameCount), W(hitSpriteCount),
    W(hitSpritesPerSize), W(startBlit), W(moveBlit), W(hitBlit), W(startFrames), W(moveFrames), W(hitFrames),
    W(sizedHits), W(startOrder), W(moveOrder), W(hitOrder), W(soundCount), W(launchSound), W(moveSounds),
    W(hitSounds), W(strikeFrameCount), W(strikeFrames), W(flashAtMuzzle), W(includeAllies),
};
#undef W

#define L(member) FIELD(LevelTableRow, member)
// The members named unused and kept are listed too, so that their bytes survive a trip through
// text.
constexpr RecordField kLevelRowFields[] = {
    L(fireRate), L(range), L(magicPower), L(unused), L(poisonTime), L(alwaysVanishing), L(kept),
};
#undef L

#define S(member) FIELD(ItemSlotRecord, member)
constexpr RecordField kItemSlotFields[] = {
    S(name), S(price), S(price2), S(buildTime), S(usableCount), S(usableTypes), S(changingTypes), S(hp), S(op),
    S(dp), S(mp), S(vp), S(special), S(shortcut), S(kept),
};
#undef S
#undef FIELD

// The result points into the caller's buffer. Dropping a trailing '\r' lets CRLF texts parse like
// LF ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

const RecordField* Find(std::span<const RecordField> fields, std::string_view name) {
  for (const RecordField& f : fields) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

// Parses into 64 bits first, so that a value too large for the field is refused rather than cut:
// 256 for an unsigned one-byte field exceeds high = 255. The whole token must be consumed, so
// "12x" fails too. Nothing is written on false.
bool StoreNumber(const RecordField& f, uint8_t* at, std::string_view token) {
  int64_t v = 0;
  const int base = token.starts_with("0x") ? 16 : 10;
  if (base == 16) token.remove_prefix(2);
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v, base);
  if (ec != std::errc() || end != token.data() + token.size()) return false;
  const int64_t bits = f.width * 8;
  const int64_t low = f.isSigned ? -(int64_t{1} << (bits - 1)) : 0;
  const int64_t high = f.isSigned ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
  if (v < low || v > high) return false;
  // The conversion keeps the two's complement bits (-1 becomes 0xFFFFFFFF), and the copy takes the
  // first width bytes, which are the low ones on a little-endian machine. memcpy also serves
  // unaligned fields.
  const uint32_t u = static_cast<uint32_t>(v);
  std::memcpy(at, &u, f.width);
  return true;
}

// One "name[row] = values" line; an empty `reason` on success.
void ApplyLine(std::span<const RecordField> fields, std::span<uint8_t> record, std::string_view line,
               std::string& reason) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    reason = "no \"=\"";
    return;
  }
  std::string_view name = Trim(line.substr(0, eq));
  std::string_view values = Trim(line.substr(eq + 1));
  uint32_t row = 0;
  if (const size_t open = name.find('['); open != std::string_view::npos) {
    const std::string_view index = name.substr(open + 1, name.size() - open - 2);
    if (name.back() != ']' || std::from_chars(index.data(), index.data() + index.size(), row).ec != std::errc()) {
      reason = "bad row index";
      return;
    }
    name = name.substr(0, open);
  }
  const RecordField* f = Find(fields, name);
  if (f == nullptr) {
    reason = "unknown field " + std::string(name);
    return;
  }
  // Summed in 64 bits so that it cannot wrap; this catches a table used with a record too small
  // for it.
  if (f->offset + uint64_t{f->width} * f->count > record.size()) {
    reason = "field outside the record";
    return;
  }
  uint8_t* base = record.data() + f->offset;
  if (f->isText) {
    if (values.size() < 2 || values.front() != '"' || values.back() != '"') {
      reason = "a text field takes a quoted text";
      return;
    }
    const std::string_view text = values.substr(1, values.size() - 2);
    // One byte must stay spare for the closing zero: a 16-byte field takes at most 15 bytes.
    if (text.size() >= f->count) {
      reason = "text too long";
      return;
    }
    // Clearing the whole field first leaves no tail of a longer old text.
    std::memset(base, 0, f->count);
    std::memcpy(base, text.data(), text.size());
    return;
  }
  // With rows of 8, row 2 starts at element 16. The 64-bit product keeps a huge row index from
  // wrapping back into range, so it fails the count check below.
  uint64_t element = uint64_t{row} * f->rowLength;
  // An empty value list stores nothing and succeeds. Values may run past the end of a row into the
  // next, since the bound is the field's total count.
  while (!values.empty()) {
    const size_t cut = values.find_first_of(" \t");
    const std::string_view token = values.substr(0, cut);
    values = cut == std::string_view::npos ? std::string_view() : Trim(values.substr(cut));
    if (element >= f->count) {
      reason = "too many values for " + std::string(name);
      return;
    }
    // Values to the left of a bad one are already stored when this returns.
    if (!StoreNumber(*f, base + element * f->width, token)) {
      reason = "bad value " + std::string(token) + " for " + std::string(name);
      return;
    }
    ++element;
  }
}

int64_t LoadNumber(const RecordField& f, const uint8_t* at) {
  uint32_t u = 0;
  std::memcpy(&u, at, f.width);
  if (!f.isSigned) return u;
  const uint32_t sign = uint32_t{1} << (f.width * 8 - 1);
  // Sign extension for 1 and 2 bytes: flipping the sign bit and subtracting its weight turns 0xFF
  // into 0x7F - 0x80 = -1, and 0x05 into 0x85 - 0x80 = 5.
  return f.width == 4 ? int64_t{static_cast<int32_t>(u)} : static_cast<int64_t>(u ^ sign) - sign;
}

// Each value brings its own leading space, so the caller's "name =" must end without one.
void AppendValues(std::string& out, const RecordField& f, const uint8_t* at, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    out += ' ';
    out += std::to_string(LoadNumber(f, at + size_t{i} * f.width));
  }
  out += '\n';
}

}  // namespace

std::span<const RecordField> UnitTypeRecordFields() { return kUnitFields; }
std::span<const RecordField> WeaponRecordFields() { return kWeaponFields; }
std::span<const RecordField> LevelTableRowFields() { return kLevelRowFields; }
std::span<const RecordField> ItemSlotRecordFields() { return kItemSlotFields; }

bool RecordFieldsApply(std::span<const RecordField> fields, std::span<uint8_t> record, std::string_view text,
                       std::string& error) {
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before the skip below, so that blank and comment lines keep the reported number in
    // step with the text.
    ++lineNumber;
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    std::string reason;
    ApplyLine(fields, record, line, reason);
    if (!reason.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      return false;
    }
  }
  return true;
}

std::string RecordFieldsText(std::span<const RecordField> fields, std::span<const uint8_t> record) {
  std::string out;
  for (const RecordField& f : fields) {
    // The same bound as in ApplyLine, but here the field is silently left out.
    if (f.offset + uint64_t{f.width} * f.count > record.size()) continue;
    const uint8_t* base = record.data() + f.offset;
    if (f.isText) {
      const auto* text = reinterpret_cast<const char*>(base);
      // A field filled to its last byte has no zero, so the length is bounded by the field's size.
      out += std::string(f.name) + " = \"" + std::string(text, strnlen(text, f.count)) + "\"\n";
    } else if (f.rowLength > 1) {
      for (uint32_t row = 0; row < f.count / f.rowLength; ++row) {
        out += std::string(f.name) + "[" + std::to_string(row) + "] =";
        AppendValues(out, f, base + size_t{row} * f.rowLength * f.width, f.rowLength);
      }
    } else {
      out += std::string(f.name) + " =";
      AppendValues(out, f, base, f.count);
    }
  }
  return out;
}
