/*
 * Turns a stored trigger into readable text. A condition or action code picks a format from the
 * name lists and a row from a table here; the row says which parameters fill the format and how
 * each is shown, as a number, a name or a text. ArgMaker makes the arguments from the raw
 * parameter bytes and AppendFormatted puts them in. Many arguments are only views into the trigger
 * block, the name lists or a list of owned strings, so all of these must outlive the formatting.
 * Numbers outside a name table give an empty name, and codes outside the code tables are shown in
 * brackets.
 */
#include "landwright/scenario/trigger_describe.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "landwright/scenario/checked_format.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/trigger_names.h"
#include "w95_lib/text/text_tables.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

namespace {

// What one argument of a description is made of; `param` counts from 1.
enum ArgKind : uint8_t {
  // kNumPlus1 is for values stored from 0 but shown from 1: a stored 4 reads as 5.
  kNum, kNumPlus1, kPlayer, kCommand, kSpecial, kTeam, kLocation, kTrigger, kUnit, kItem, kUpgrade, kMagic,
  kT9, kTextAt
};
struct ArgSpec {
  ArgKind kind;
  uint16_t param;  // kTextAt: the byte the text starts at
  uint16_t base = 0;  // kT9: the first text
};
using Args = std::vector<ArgSpec>;
// codes is only a view of the braced list it is made from, so a Row must not be kept beyond the
// call to Table; the arguments are copied out there.
struct Row {
  std::initializer_list<int> codes;
  Args args;
};

// These makers keep the tables short. They cast because braces do not accept an int for a 16-bit
// field without one.
ArgSpec N(int p) { return {kNum, uint16_t(p)}; }
ArgSpec N1(int p) { return {kNumPlus1, uint16_t(p)}; }
ArgSpec Player(int p) { return {kPlayer, uint16_t(p)}; }
ArgSpec Command(int p) { return {kCommand, uint16_t(p)}; }
ArgSpec Special(int p) { return {kSpecial, uint16_t(p)}; }
ArgSpec Team(int p) { return {kTeam, uint16_t(p)}; }
ArgSpec Location(int p) { return {kLocation, uint16_t(p)}; }
ArgSpec Trigger(int p) { return {kTrigger, uint16_t(p)}; }
ArgSpec Unit(int p) { return {kUnit, uint16_t(p)}; }
ArgSpec Item(int p) { return {kItem, uint16_t(p)}; }
ArgSpec Upgrade(int p) { return {kUpgrade, uint16_t(p)}; }
ArgSpec Magic(int p) { return {kMagic, uint16_t(p)}; }
// The first text comes first here, although ArgSpec holds the parameter number before it.
ArgSpec T9(int base, int p) { return {kT9, uint16_t(p), uint16_t(base)}; }
// Takes a byte offset, not a parameter number: TextAt(16) starts after four parameters of four
// bytes.
ArgSpec TextAt(int byte) { return {kTextAt, uint16_t(byte)}; }

// Spreads the rows over an array indexed by code. A code in no row keeps an empty list and so gets
// no arguments; a code in two rows would keep the later one. Each code listed must be below Count.
template <size_t Count>
std::array<Args, Count> Table(std::initializer_list<Row> rows) {
  std::array<Args, Count> table;
  for (const Row& r : rows) {
    for (int code : r.codes) table[static_cast<size_t>(code)] = r.args;
  }
  return table;
}

// The arguments stand in the order in which the format uses them, which need not be the order of
// storage: condition 11 names the player from parameter 2 before the number from parameter 1. The
// table is built on the first call and then reused.
const std::array<Args, kTriggerConditionCodes>& ConditionArgs() {
  static const auto table = Table<kTriggerConditionCodes>({
      {{1, 23, 36}, {N(1)}},
      {{2, 3, 12, 13}, {Player(1), N(2)}},
      {{4, 5, 7, 8, 9, 10, 19, 29}, {Player(1)}},
      {{6, 25}, {Player(1), Unit(2), N(3)}},
      {{11}, {Player(2), N(1)}},
      {{14}, {Team(1), Location(2)}},
      {{15, 18, 22, 37}, {Team(1), N(2)}},
      {{16}, {Location(3), Team(2), N(1)}},
      {{17}, {Team(1)}},
      {{20}, {Trigger(1), N(2)}},
      {{24}, {Team(1), Special(2), N(3)}},
      {{26, 27}, {Team(1), Item(2), N(3)}},
      {{28}, {Player(1), Unit(2)}},
      {{30}, {Player(1), Location(2)}},
      {{31}, {Trigger(1), Team(2)}},
      {{32}, {Location(1), Unit(2), N(3)}},
      {{33}, {Location(1)}},
      {{34}, {Team(3), Special(2), N(1)}},
      {{35}, {Location(1), Team(2)}},
      {{38, 39, 40}, {Location(1), Player(2)}},
      {{41, 42}, {Location(1), Command(2)}},
      {{43}, {Location(2), Team(1)}},
      {{21, 44, 45}, {N1(1), N(2)}},
      {{46, 47}, {Player(1), Upgrade(2), N(3)}},
  });
  return table;
}

// No row may list more than four arguments, the size of the array that DescribeArguments fills.
// Action 2 reaches that limit: player, unit, count and location come from parameters 3, 2, 1 and
// 4.
const std::array<Args, kTriggerActionCodes>& ActionArgs() {
  static const auto table = Table<kTriggerActionCodes>({
      {{0, 7, 35, 44, 82, 83, 97}, {Location(1)}},
      {{1, 13}, {TextAt(0)}},
      {{2}, {Player(3), Unit(2), N(1), Location(4)}},
      {{3, 4, 53, 54, 103, 104, 111, 112}, {Player(1)}},
      {{6}, {Location(2), Player(1)}},
      {{8}, {Team(1), Unit(2), Location(3)}},
      {{9}, {Location(1), Location(2)}},
      {{10}, {Team(2), Command(1), Location(3)}},
      {{12}, {Team(1), Unit(2)}},
      {{14, 15, 36, 37, 38, 39, 100, 116, 117}, {Player(1), N(2)}},
      {{16, 24, 52, 78}, {Team(1), Location(2)}},
      {{17, 18, 91, 92}, {Trigger(1)}},
      {{19}, {Team(1), Unit(2), Unit(3)}},
      {{20, 21, 22, 23, 25, 50, 55, 58, 96}, {Team(1)}},
      {{29}, {Location(2), Location(3), Command(1)}},
      {{30, 41, 61}, {N(1)}},
      {{26}, {N1(1)}},
      {{31}, {Team(1), Special(2), N(3)}},
      {{32}, {Unit(1), TextAt(4)}},
      {{33}, {Team(1), TextAt(4)}},
      {{34}, {TextAt(20), N(5)}},
      {{40, 51, 57}, {Team(1), Team(2)}},
      {{43}, {Location(1), Item(2)}},
      {{45}, {Team(1), Upgrade(2)}},
      {{46}, {Team(1), Team(2), Command(3)}},
      {{49, 94, 95}, {Team(1), Item(2)}},
      {{59, 120}, {Team(1), Magic(2)}},
      {{60, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 90, 93}, {Team(1), N(2)}},
      {{79}, {Team(1), T9(271, 2), Location(3)}},
      {{86}, {N(2)}},
      {{87}, {Team(1), Location(2), Unit(3)}},
      {{88}, {Team(1), Player(2)}},
      {{89}, {TextAt(16), N1(4)}},
      {{98, 99}, {Location(1), Player(2), Unit(3)}},
      {{101, 102, 109}, {N1(1), N(2)}},
      {{105, 106}, {T9(791, 1)}},
      {{110}, {Player(1), Location(2)}},
      {{115, 119}, {Player(1), Unit(2)}},
      {{118}, {N(1), N(2)}},
  });
  return table;
}

std::string_view ListText(const TextList& list, int32_t i) {
  // Checked before the cast, which would turn -1 into 4294967295.
  if (i < 0) return {};
  const char* t = list.GetItem(static_cast<uint32_t>(i));
  // A string_view can't be built from a null pointer, so a missing entry becomes an empty view.
  return t ? std::string_view(t) : std::string_view();
}

// The texts an argument names live until the description is made.
struct ArgMaker {
  const TriggerBlock& block;
  const uint8_t* params;  // the parameter area
  size_t paramBytes;
  // Holds the texts that exist nowhere else; the arguments made from them are views into these
  // strings.
  std::vector<std::string> owned;

  // n counts from 1. A parameter that would end past the area reads as 0, so a condition's short
  // area and an action's long one can share this code.
  int32_t P(int n) const {
    const size_t at = static_cast<size_t>(n - 1) * 4;
    int32_t v = 0;
    if (at + 4 <= paramBytes) std::memcpy(&v, params + at, 4);
    return v;
  }
  FormatArg Make(const ArgSpec& a) {
    // For kTextAt param is a byte offset and may be 0, which is no parameter number, so P is not
    // asked.
    const int32_t p = a.kind == kTextAt ? 0 : P(a.param);
    switch (a.kind) {
      case kNum: return p;
      // Added as unsigned because 2147483647 + 1 would overflow a signed int, which is undefined.
      case kNumPlus1: return static_cast<int32_t>(static_cast<uint32_t>(p) + 1);
      case kPlayer: return std::string_view(TriggerNameAt(gTriggerNames.players, p));
      case kCommand: return std::string_view(TriggerNameAt(gTriggerNames.commands, p));
      case kSpecial: return std::string_view(TriggerNameAt(gTriggerNames.specials, p));
      case kTeam:
        // The size goes along because a name may fill its field without a terminator. Whether the
        // slot is in use is not asked, so a deleted team still shows the name left in it.
        // Locations and triggers are treated the same way.
        return p >= 0 && p < TRIGGER_TEAMS ? FieldView(block.teams[p].name, sizeof block.teams[p].name)
                                          : std::string_view();
      case kLocation:
        return p >= 0 && p < TRIGGER_LOCATIONS ? FieldView(block.locations[p].name, sizeof block.locations[p].name)
                                              : std::string_view();
      case kTrigger:
        return p >= 0 && p < TRIGGER_COUNT ? FieldView(block.triggers[p].name, sizeof block.triggers[p].name)
                                          : std::string_view();
      case kUnit: return ListText(gUnitTypeNames, p);
      case kItem: return ListText(gItemNames, p);
      case kUpgrade:
        return UpgradeNumberValid(p) ? FieldView(gUpgradeTable[p].name, sizeof gUpgradeTable[p].name)
                                     : std::string_view();
      case kMagic:
        return p >= 0 && p < MAGIC_COUNT ? FieldView(gMagicTable[p].name, sizeof gMagicTable[p].name)
                                         : std::string_view();
      case kT9: {
        // Added in 64 bits so that a huge parameter can't overflow before the range check. With
        // base 271, a parameter of 3 gives text 274, and -272 gives -1 and so an empty text.
        const int64_t n = int64_t{a.base} + p;
        if (n < 0 || n > 0xFFFF) return std::string_view();
        // The view returned needs a string that lives on, so the text is stored first. The vector
        // must not grow beyond its reserved room here, or views of earlier strings could be left
        // dangling.
        owned.push_back(EditorText9(static_cast<uint32_t>(n)));
        return std::string_view(owned.back());
      }
      case kTextAt:
        // The view is limited to the bytes left in the area, so a text that fills it without a
        // terminator ends at the area's end.
        return a.param < paramBytes
                   ? FieldView(reinterpret_cast<const char*>(params) + a.param, paramBytes - a.param)
                   : std::string_view();
    }
    return 0;
  }
};

// The format of `code`, filled; a code out of the table shown by number.
std::string DescribeCode(const TriggerBlock& block, bool action, int32_t code, const uint8_t* params,
                         size_t paramBytes, const std::vector<std::string>& formats) {
  FormatArg args[4] = {0, 0, 0, 0};
  // Declared here, outside the call that fills it, because the views in args may point into it
  // until AppendFormatted is done.
  std::vector<std::string> owned;
  const size_t count = DescribeArguments(block, action, code, params, paramBytes, args, owned);
  if (code < 0 || code >= (action ? kTriggerActionCodes : kTriggerConditionCodes)) {
    return "(" + std::to_string(code) + ")";
  }
  std::string out;
  // Only the first count entries are passed on; the others are just the zeros from above.
  AppendFormatted(out, TriggerNameAt(formats, code), std::span<const FormatArg>(args, count));
  return out;
}

}  // namespace

// Fills out from the front and returns how many entries were set; the rest stay as they were. The
// caller must keep owned, block and params alive for as long as it uses the arguments.
size_t DescribeArguments(const TriggerBlock& block, bool action, int32_t code, const uint8_t* params,
                         size_t paramBytes, FormatArg (&out)[4], std::vector<std::string>& owned) {
  const size_t tableSize = action ? kTriggerActionCodes : kTriggerConditionCodes;
  // A code outside the table has no arguments, and neither out nor owned is touched.
  if (code < 0 || static_cast<size_t>(code) >= tableSize) return 0;
  const Args& specs = action ? ActionArgs()[static_cast<size_t>(code)] : ConditionArgs()[static_cast<size_t>(code)];
  ArgMaker maker{block, params, paramBytes, {}};
  // One argument adds at most one string, so this room is enough and the vector never reallocates.
  // Moving a short string would move its characters too, and a view made earlier would point at
  // freed memory.
  maker.owned.reserve(specs.size());
  for (size_t i = 0; i < specs.size(); ++i) out[i] = maker.Make(specs[i]);
  owned = std::move(maker.owned);  // the strings move with their buffers
  return specs.size();
}

// The parameters are passed as bytes, so conditions and actions can go through the same code.
std::string DescribeCondition(const TriggerBlock& block, const TriggerCondition& condition) {
  return DescribeCode(block, false, condition.code, reinterpret_cast<const uint8_t*>(condition.p),
                      sizeof condition.p, gTriggerNames.conditionFormats);
}

std::string DescribeAction(const TriggerBlock& block, const TriggerAction& action) {
  return DescribeCode(block, true, action.code, action.params, sizeof action.params, gTriggerNames.actionFormats);
}

// record is the slot in the block, not a place in the list of used triggers, and a slot not in use
// is described all the same. The result is three lines with no line break at the end, or an empty
// string if there is no such slot.
std::string DescribeTrigger(const TriggerBlock& block, int32_t record) {
  if (record < 0 || record >= TRIGGER_COUNT) return {};
  const TriggerRecord& r = block.triggers[record];
  const auto& labels = gTriggerNames.labels;
  std::string out;
  out.append(TriggerNameAt(labels, kLabelName)).append(" : ").append(FieldView(r.name, sizeof r.name));
  out.append("\n").append(TriggerNameAt(labels, kLabelCondition)).append(" : ");
  out.append(DescribeCondition(block, r.condition));
  out.append("\n").append(TriggerNameAt(labels, kLabelAction)).append(" : ");
  out.append(DescribeAction(block, r.action));
  return out;
}
