/*
 * Builds a trigger block that uses each action code 0-121 and each condition code 0-48 at least
 * once. It reads the map width and the live unit list, so the map and units must be set up before
 * the call. It lays out eight locations and eight teams, then 122 action triggers, 49 condition
 * triggers and one last trigger, which refer to those locations and teams by index. ActionFor and
 * ConditionFor derive the parameters from the trigger's number.
 */
#include "scripting/trigger_pass/testing/trigger_sample_block.h"

#include <array>
#include <cstring>

#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/triggers/trigger_block.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kTeams = 8;
constexpr int kLocations = 8;
constexpr int kMembers = 6;
// The counts also place the triggers: action code n sits in slot n, condition code n in slot 122 +
// n. A change here needs a matching row in byCode.
constexpr int kConditions = 49;
constexpr int kActions = 122;

// p1 of the stat actions 60-77: amounts and values that keep units alive
// and moving.
constexpr int32_t kStatAmounts[18] = {5, 0, 5, 80, -10, 30, 4, 20, -3, 7, 1, 9, 1, 4, 1, 3, 50, 200};

// Copies all 16 words, 64 bytes, with zeros for those the caller omits. That would wipe a text
// already placed there, so SetText comes second wherever both are used.
void SetParams(TriggerAction& a, const std::array<int32_t, 16>& p) { std::memcpy(a.params, p.data(), sizeof p); }
// The offset is in bytes and follows the words set before it: one word puts the text at 4, five
// words at 20.
void SetText(TriggerAction& a, int offset, const char* text) { std::strcpy(reinterpret_cast<char*>(a.params + offset), text); }

// Parameters of action `code` for the k-th trigger that uses it, all in range.
void ActionFor(TriggerAction& a, int32_t code, int32_t k, int32_t type) {
  // The remainders wrap k into the small tables. `other` is three places on and so never equals
  // `loc`: k = 9 gives loc 1 and other 4.
  const int32_t team = k % kTeams, loc = k % kLocations, other = (k + 3) % kLocations, player = k % 4;
  a.code = code;
  switch (code) {
    case 1: SetText(a, 0, "\xBE\xC8\xB3\xE7\r\ntrigger"); break;  // two lines, the first in Hangul
    case 2: SetParams(a, {2, type, player, loc}); break;
    case 6: SetParams(a, {player, loc}); break;
    case 8: SetParams(a, {team, 100, loc}); break;
    case 9: SetParams(a, {loc, other}); break;
    case 10: SetParams(a, {k % 16, team, other}); break;
    case 11: SetParams(a, {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128}); break;
    case 12: SetParams(a, {team, type}); break;
    case 13: SetText(a, 0, "Hold the ford."); break;
    case 14: SetParams(a, {player, 500 + k}); break;
    case 15: SetParams(a, {player, 77}); break;
    case 16: SetParams(a, {team, other}); break;
    case 17:
    case 18: SetParams(a, {kConditions + k % kConditions}); break;
    case 19: SetParams(a, {team, type, type}); break;
    case 24: SetParams(a, {team, other}); break;
    case 26: SetParams(a, {k % TRIGGER_SPECIAL_COUNTS}); break;
    case 29: SetParams(a, {k % 16, loc, other}); break;
    case 30: SetParams(a, {600}); break;
    case 31: SetParams(a, {team, k % 5, 30 + k}); break;
    case 32:
      SetParams(a, {type});
      SetText(a, 4, "Runner");
      break;
    case 33:
      SetParams(a, {team});
      SetText(a, 4, "Escort");
      break;
    case 34:
      SetParams(a, {1, 200, 200, 0, 0});
      SetText(a, 20, "\xB4\xD9\xC0\xBD\r\nnext");
      break;
    case 36:
    case 37:
    case 38:
    case 39: SetParams(a, {player, 25}); break;
    case 40: SetParams(a, {team, (team + 1) % kTeams}); break;
    case 41: SetParams(a, {10}); break;
    case 43:
    case 44: SetParams(a, {loc, 1}); break;
    case 45: SetParams(a, {team, 0}); break;
    case 46: SetParams(a, {team, (team + 1) % kTeams, k % 16}); break;
    case 49: SetParams(a, {team, 1}); break;
    case 51:
    case 57: SetParams(a, {team, (team + 1) % kTeams}); break;
    case 52:
    case 78: SetParams(a, {team, loc}); break;
    case 53:
    case 54:
    case 103:
    case 104:
    case 111:
    case 112: SetParams(a, {player}); break;
    case 56:
      // Writes single bytes, zero where i + k is divisible by 3 and one elsewhere; with k = 56,
      // bytes 1, 4 and 7 are zero.
      for (int i = 0; i < TRIGGER_ACTION_BYTES; ++i) a.params[i] = (i + k) % 3 != 0 ? 1 : 0;
      break;
    case 59:
    case 120: SetParams(a, {team, k % 32}); break;
    case 61: SetParams(a, {30}); break;
    case 79: SetParams(a, {team, 1, loc}); break;
    case 86: SetParams(a, {1, 3}); break;
    case 88: SetParams(a, {team, player}); break;
    case 89:
      SetParams(a, {1, 10, 20, k % TRIGGER_SPECIAL_COUNTS});
      SetText(a, 16, "\xB0\xA1 ");
      break;
    case 90:
    case 93: SetParams(a, {team, 1 + k % 8}); break;
    case 91:
    // The sum matches the slot of a condition trigger: k = 91 gives 122 + 42 = 164, the one built
    // for condition 42.
    case 92: SetParams(a, {kActions + k % kConditions}); break;
    case 94:
    case 95: SetParams(a, {team, 1}); break;
    case 98:
    case 99: SetParams(a, {loc, player, type}); break;
    case 100: SetParams(a, {player, 150}); break;
    case 101:
    case 102:
    case 109: SetParams(a, {k % TRIGGER_SPECIAL_COUNTS, 3}); break;
    case 105:
    case 106: SetParams(a, {k % 7}); break;
    case 110: SetParams(a, {player, loc}); break;
    case 115:
    case 119: SetParams(a, {player, type}); break;
    case 116:
    case 117: SetParams(a, {player, 10}); break;
    case 118: SetParams(a, {100, 50}); break;
    default:
      if (code >= 60 && code <= 77) SetParams(a, {team, kStatAmounts[code - 60]});
      else SetParams(a, {code == 0 || code == 7 || code == 35 || code == 97 ? loc : team});
      break;
  }
}

// Parameters of condition `code`: teams, locations and players in range,
// counts and ticks small enough that many hold at some point of a run.
void ConditionFor(TriggerCondition& c, int32_t code, int32_t k, int32_t type) {
  const int32_t team = k % kTeams, loc = k % kLocations, player = k % 4;
  c.code = code;
  // One row per code, in code order, with omitted words zero. A row inserted in the middle would
  // shift the parameters of every code after it.
  const std::array<int32_t, 8> byCode[kConditions] = {
      {},           {40},           {player, 10},    {player, 100}, {player},       {player},       {},
      {player},     {player},       {player},        {player},      {1, player},    {player, 1},    {player, 1},
      {team, loc},  {team, 60, 0},  {1, team, loc},  {team},        {team, 3},      {},             {k, 30},
      {k % 26, 2},  {team, 0},      {45, 0},         {team, 0, 30}, {player, type, 3}, {team, 1, 1}, {},
      {player, type}, {player},     {player, loc},   {k, team},     {loc, type, 2}, {loc},        {5, 3, team},
      {loc, team},  {120},          {team, 1},       {loc, player}, {},             {},             {loc, 62},
      {loc, 62},    {team, loc},    {k % 26, 2},     {k % 26, 1},   {player, 0, 1}, {player, 0, 1}, {}};
  for (int i = 0; i < 8; ++i) c.p[i] = byCode[code][i];
}

}  // namespace

void TriggerSampleBlock() {
  TriggerBlockReset();
  TriggerClearRuntime();
  // Width in cells times 32 pixels. It serves for both axes, so the locations tile a square, four
  // columns by two rows.
  const int32_t side = gMapProperties.width * 32;
  for (int l = 0; l < kLocations; ++l) {
    TriggerLocation& loc = gTriggerBlock.locations[l];
    loc.inUse = 1;
    // With width 32, side is 1024 and location 5 is column 1, row 1: left 256, top 512, right 511,
    // bottom 1023. The minus one keeps neighbours from sharing an edge.
    loc.left = (l % 4) * side / 4;
    loc.top = (l / 4) * side / 2;
    loc.right = loc.left + side / 4 - 1;
    loc.bottom = loc.top + side / 2 - 1;
  }
  // Teams of the first live units, in list order.
  uint32_t u = gMapHeaderBlock.unitLive;
  // Taken before the loop below moves u; with no live unit the type is 0 and the teams stay
  // without members.
  const int32_t type = u ? static_cast<int32_t>(UnitAt(u).type) : 0;
  for (int t = 0; t < kTeams; ++t) {
    TriggerTeam& team = gTriggerBlock.teams[t];
    team.inUse = 1;
    // u carries over from team to team, so no unit joins two. Forty live units fill teams 0-5,
    // leave four for team 6 and none for team 7, which is in use all the same.
    for (int m = 0; m < kMembers && u != 0; ++m, u = UnitAt(u).next) {
      team.members[m] = static_cast<int32_t>(u / UNIT_RECORD_SIZE);
      ++team.memberCount;
    }
  }
  // Every action, each on an interval and kept; then every condition,
  // counting in a special count while it holds.
  for (int k = 0; k < kActions; ++k) {
    TriggerRecord& r = gTriggerBlock.triggers[k];
    r.inUse = 1;
    r.keep = 1;
    // The intervals differ, from 20 for k = 0 to 141 for k = 121, so the actions do not all come
    // due together.
    r.condition = {23, {20 + k, 0}};
    ActionFor(r.action, k, k, type);
  }
  for (int k = 0; k < kConditions; ++k) {
    TriggerRecord& r = gTriggerBlock.triggers[kActions + k];
    r.inUse = 1;
    r.keep = 1;
    ConditionFor(r.condition, k, k, type);
    ActionFor(r.action, 26, k, type);
  }
  // The victory latch lives outside the block: the trigger it holds back
  // runs once, so that a run restored later goes on alike.
  gTriggerBlock.triggers[kActions + 19].keep = 0;
  // A victory held back by a trigger of condition 19, and one more action.
  TriggerRecord& later = gTriggerBlock.triggers[kActions + kConditions];
  later.inUse = 1;
  later.condition = {1, {300}};
  later.action.code = 50;
  // 122 + 49 + 1 = 172, which takes in the last trigger at slot 171; a trigger added above must be
  // counted here too.
  gTriggerBlock.triggerCount = kActions + kConditions + 1;
  gTriggerBlock.teamCount = kTeams;
  gTriggerBlock.locationCount = kLocations;
}

