// The trigger records without windows: the wizard's order and store tables,
// the trigger file, the checked formats and the trigger descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "landwright/scenario/checked_format.h"
#include "landwright/scenario/trigger_describe.h"
#include "landwright/scenario/trigger_edits.h"
#include "landwright/scenario/trigger_file.h"
#include "landwright/scenario/trigger_names.h"
#include "landwright/scenario/wizard/trigger_fields.h"
#include "platform/fs/fault_injector.h"
#include "testsupport/temp_game_dir.h"

namespace {

// Parameters count from 1 and take four bytes each, so n = 3 reads bytes 8 to 11. params is an
// array of bytes, and memcpy reads a number from it without any demand on alignment.
int32_t P(const TriggerAction& a, int n) {
  int32_t v;
  std::memcpy(&v, a.params + (n - 1) * 4, 4);
  return v;
}

// The inverse of P: it overwrites only the four bytes of parameter n and leaves the action's code
// alone.
void SetP(TriggerAction& a, int n, int32_t v) { std::memcpy(a.params + (n - 1) * 4, &v, 4); }

// The tests work on the one global gTriggerBlock, so it is reset both before and after each test;
// otherwise the slots one test marks as used would shift the list positions in the next.
class TriggerRecordsTest : public ::testing::Test {
 protected:
  TriggerRecordsTest() { TriggerBlockReset(); }
  ~TriggerRecordsTest() override { TriggerBlockReset(); }
  // Adds to the teams already in use; it clears none, so a test that needs exactly these teams
  // relies on the reset in the constructor.
  static void UseTeams(std::initializer_list<int> used) {
    for (int s : used) gTriggerBlock.teams[s].inUse = 1;
  }
  // With no gaps between used slots, position n in a wizard list is slot n. Tests that compare raw
  // parameters with wizard values need this.
  static void UseAll() {
    for (auto& t : gTriggerBlock.teams) t.inUse = 1;
    for (auto& l : gTriggerBlock.locations) l.inUse = 1;
    for (auto& r : gTriggerBlock.triggers) r.inUse = 1;
  }
};

// Every list entry against the order the lists offer the codes in.
TEST_F(TriggerRecordsTest, OrderTablesOfferTheCodesInTheirOrder) {
  // The 47 listed codes are 0 to 47 without 6. The position in this vector is the expected list
  // entry, so entry 3 must give code 36 and code 36 must give entry 3.
  const std::vector<int> conditions = {0,  1,  23, 36, 2,  7,  8,  3,  4,  5,  9,  10, 11, 12, 13, 28,
                                       19, 29, 30, 25, 17, 18, 14, 15, 22, 37, 26, 27, 34, 24, 33, 32,
                                       39, 40, 38, 41, 42, 35, 43, 16, 31, 20, 21, 44, 45, 46, 47};
  // The 119 listed codes are 0 to 120 without 50 and 110. A new action needs a place here as well
  // as in the order table under test.
  const std::vector<int> actions = {
      1,   34,  89,  13, 5,  2,  3,  4,  14, 15, 0,  6,  7,  9,  35,  43,  44,  29,  21,  22,  23,  16, 24, 25,
      20,  12,  19,  33, 32, 36, 37, 38, 39, 53, 54, 11, 47, 48, 61,  30,  41,  58,  55,  40,  51,  52, 57, 10,
      8,   31,  46,  45, 49, 59, 120, 60, 62, 63, 64, 65, 66, 67, 68,  69,  70,  71,  72,  73,  74,  75, 76, 77,
      78,  79,  87,  88, 90, 93, 94, 95, 86, 26, 56, 80, 81, 27, 28,  42,  84,  85,  82,  83,  17,  18, 91, 92,
      96,  97,  98,  99, 100, 101, 102, 109, 103, 104, 105, 106, 107, 108, 111, 112, 113, 114, 115, 119, 116, 117, 118};
  // The loop runs over the table's slots and not over the expected list, so the slots after the
  // last code are checked too: they must hold -1.
  for (size_t i = 0; i < kConditionOrderSlots; ++i) {
    const int expected = i < conditions.size() ? conditions[i] : -1;
    EXPECT_EQ(ConditionCodeFromIndex(static_cast<int>(i)), expected) << "entry " << i;
    if (expected >= 0) { EXPECT_EQ(IndexFromConditionCode(expected), static_cast<int>(i)); }
  }
  // The same check both ways for actions. Going back from code to entry also catches a code that
  // stands twice in the table, since only one entry can be returned for it.
  for (size_t i = 0; i < kActionOrderSlots; ++i) {
    const int expected = i < actions.size() ? actions[i] : -1;
    EXPECT_EQ(ActionCodeFromIndex(static_cast<int>(i)), expected) << "entry " << i;
    if (expected >= 0) { EXPECT_EQ(IndexFromActionCode(expected), static_cast<int>(i)); }
  }
  for (int code : {6, 48}) EXPECT_FALSE(ConditionCodeListed(code)) << code;
  for (int code : {50, 110, 121}) EXPECT_FALSE(ActionCodeListed(code)) << code;
  // A code that is not listed gives entry 0, the same answer as code 1, so the entry alone can't
  // tell whether a code is offered; ActionCodeListed can.
  EXPECT_EQ(IndexFromActionCode(110), 0);
  EXPECT_EQ(ConditionCodeFromIndex(48), -1);
  EXPECT_EQ(ActionCodeFromIndex(-1), -1);
}

// A stored trigger read into the wizard's values and stored again keeps
// every parameter, slots included (all slots in use, so positions and slots
// agree), except condition 23's second parameter, which is stored as 0.
TEST_F(TriggerRecordsTest, FillThenStoreKeepsEveryCodesParameters) {
  UseAll();
  // The fixed seed gives the same parameters on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // These actions keep text in their parameter area. Random numbers there would not survive, as a
  // text ends at its first zero byte and the rest of its room is cleared.
  const std::vector<int> textCodes = {1, 13, 32, 33, 34};
  for (int code = 0; code <= 48; ++code) {
    TriggerRecord r{};
    r.condition.code = code;
    // Values from 0 to 63 keep a team parameter on an existing slot; a position past the used
    // slots would come back as slot 0 and spoil the comparison.
    for (int32_t& p : r.condition.p) p = static_cast<int32_t>(random() % 64);
    const TriggerRecord before = r;
    ConditionFields c;
    FillCondition(r, c);
    StoreCondition(c, r.condition);
    TriggerCondition expected = before.condition;
    if (code == 23) expected.p[1] = 0;
    // The whole struct is compared, so a parameter the code has no use for must survive as well.
    // It does because the record already carries this code; only a change of code clears the rest.
    EXPECT_EQ(std::memcmp(&expected, &r.condition, sizeof expected), 0) << "condition " << code;
  }
  // Runs to 121, one past the last code with a description, so a code without a store row is also
  // shown to leave the parameters alone.
  for (int code = 0; code <= 121; ++code) {
    if (std::find(textCodes.begin(), textCodes.end(), code) != textCodes.end()) continue;
    TriggerRecord r{};
    r.action.code = code;
    // 340 parameters of four bytes fill 1360 bytes, far beyond the few that the wizard names, so a
    // stray write further on would show.
    for (int n = 1; n <= 340; ++n) SetP(r.action, n, static_cast<int32_t>(random() % 64));
    const TriggerAction before = r.action;
    ActionFields a;
    FillAction(r.action, a);
    StoreAction(a, r.action);
    EXPECT_EQ(std::memcmp(&before, &r.action, sizeof before), 0) << "action " << code;
  }
}

// Each code stores the wizard's values at the parameters the store tables
// give, and nothing else (every slot in use, so positions are slots).
TEST_F(TriggerRecordsTest, StoreTablesPutEachValueAtItsParameter) {
  UseAll();
  // One row covers the codes that share a layout. "1:count 2:team 3:location" means that count
  // goes to the first parameter, team to the second and location to the third.
  struct Row {
    std::vector<int> codes;
    const char* params;  // "n:field ..."
  };
  const Row conditions[] = {
      {{1}, "1:number"},
      {{2}, "1:player 2:score"},
      {{3}, "1:player 2:resource"},
      {{4, 5, 7, 8, 9, 10, 19, 29}, "1:player"},
      {{6}, "1:player 2:unitType 3:count"},
      {{11}, "1:count 2:player"},
      {{12}, "1:player 2:count2"},
      {{13}, "1:player 2:upgrade"},
      {{14, 43}, "1:team 2:location"},
      {{15}, "1:team 2:number"},
      {{16}, "1:count 2:team 3:location"},
      {{17}, "1:team"},
      {{18}, "1:team 2:count"},
      {{20}, "1:trigger 2:number"},
      {{21, 44, 45}, "1:specialIndex 2:value"},
      {{22, 37}, "1:team 2:value"},
      {{23}, "1:number"},
      {{24}, "1:team 2:special 3:value"},
      {{25}, "1:player 2:unitType 3:value"},
      {{26, 27}, "1:team 2:unitType 3:value"},
      {{28}, "1:player 2:unitType"},
      {{30}, "1:player 2:location"},
      {{31}, "1:trigger 2:team"},
      {{32}, "1:location 2:unitType 3:value"},
      {{33}, "1:location"},
      {{34}, "1:value 2:special 3:team"},
      {{35}, "1:location 2:team"},
      {{36}, "1:value"},
      {{38, 39, 40}, "1:location 2:player"},
      {{41, 42}, "1:location 2:command"},
      {{46, 47}, "1:player 2:upgrade 3:value"},
  };
  const Row actions[] = {
      {{0, 7, 35, 44, 82, 83, 97}, "1:location"},
      {{2}, "1:count 2:unitType 3:player 4:location"},
      {{3, 4, 53, 54, 103, 104, 111, 112}, "1:player"},
      {{6}, "1:player2 2:location"},
      {{8}, "1:team 2:unitType 3:location"},
      {{9}, "1:location 2:location2"},
      {{10}, "1:command 2:team 3:location"},
      {{12, 49, 94, 95}, "1:team 2:unitType"},
      {{14, 36, 38}, "1:player 2:resource"},
      {{15, 37, 39}, "1:player 2:score"},
      {{16, 24, 52, 78}, "1:team 2:location"},
      {{17, 18, 91, 92}, "1:trigger"},
      {{19}, "1:team 2:unitType 3:unitType2"},
      {{20, 21, 22, 23, 25, 50, 55, 58, 96}, "1:team"},
      {{29}, "1:command 2:location 3:location2"},
      {{30, 41, 61}, "1:number"},
      {{31}, "1:team 2:special 3:value"},
      {{32}, "1:unitType"},
      {{33}, "1:team"},
      {{34}, "1:positionOn 2:positionX 3:positionY 4:voiceOn 5:voiceNumber"},
      {{40, 51, 57}, "1:team 2:team2"},
      {{43}, "1:location 2:unitType"},
      {{45}, "1:team 2:upgrade"},
      {{46}, "1:team 2:team2 3:command"},
      {{59, 120}, "1:team 2:magic"},
      {{60, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77}, "1:team 2:value"},
      {{79}, "1:team 2:value 3:location"},
      {{86}, "1:voiceOn 2:voiceNumber"},
      {{87}, "1:team 2:location 3:value"},
      {{88}, "1:team 2:player"},
      {{89}, "1:positionOn 2:positionX 3:positionY 4:value"},
      {{90, 93}, "1:team 2:direction"},
      {{98, 99}, "1:location 2:player 3:unitType"},
      {{100, 116, 117}, "1:player 2:value"},
      {{101, 102, 109}, "1:direction 2:value"},
      {{105, 106}, "1:value"},
      {{110}, "1:player 2:location"},
      {{115, 119}, "1:player 2:unitType"},
      {{118}, "1:positionX 2:positionY"},
  };
  ConditionFields c;
  // Ties the names used in the rows to the fields themselves. The rows are looked up with at(), so
  // a misspelt name throws instead of passing unnoticed.
  const std::map<std::string, int32_t*> cFields = {
      {"number", &c.number}, {"player", &c.player}, {"score", &c.score}, {"resource", &c.resource},
      {"count", &c.count}, {"count2", &c.count2}, {"upgrade", &c.upgrade}, {"location", &c.location},
      {"team", &c.team}, {"command", &c.command}, {"trigger", &c.trigger}, {"specialIndex", &c.specialIndex},
      {"value", &c.value}, {"special", &c.special}, {"direction", &c.direction}, {"unitType", &c.unitType}};
  ActionFields a;
  const std::map<std::string, int32_t*> aFields = {
      {"unitType", &a.unitType}, {"unitType2", &a.unitType2}, {"magic", &a.magic}, {"location", &a.location},
      {"count", &a.count}, {"player", &a.player}, {"player2", &a.player2}, {"location2", &a.location2},
      {"command", &a.command}, {"number", &a.number}, {"resource", &a.resource}, {"score", &a.score},
      {"trigger", &a.trigger}, {"team", &a.team}, {"special", &a.special}, {"value", &a.value},
      {"voiceOn", &a.voiceOn}, {"voiceNumber", &a.voiceNumber}, {"positionOn", &a.positionOn},
      {"positionX", &a.positionX}, {"positionY", &a.positionY}, {"team2", &a.team2}, {"upgrade", &a.upgrade},
      {"direction", &a.direction}};
  // Each field gets its own number and none gets 0, so a value at the wrong parameter can't look
  // right. The maps are walked by name: condition fields get 1 (command) to 16 (value), action
  // fields 17 (command) to 40 (voiceOn).
  int32_t next = 1;
  for (auto& [name, field] : cFields) *field = next++;
  for (auto& [name, field] : aFields) *field = next++;
  // Turns a row into the wanted parameters and compares the first eight. For condition 16 these
  // are 2 (count), 12 (team) and 5 (location), and the remaining five must be 0.
  const auto expect = [](const Row& row, const std::map<std::string, int32_t*>& fields, auto param) {
    std::map<int, int32_t> wanted;
    std::istringstream in(row.params);
    // stoi stops at the colon, so "2:team" gives parameter 2, and the part after the colon picks
    // the field.
    for (std::string item; in >> item;) wanted[std::stoi(item)] = *fields.at(item.substr(item.find(':') + 1));
    for (int n = 1; n <= 8; ++n) {
      const auto w = wanted.find(n);
      EXPECT_EQ(param(n), w == wanted.end() ? 0 : w->second) << row.params << ", p" << n;
    }
  };
  for (const Row& row : conditions) {
    for (int code : row.codes) {
      // Only the code changes between stores; the fields keep their numbers, so each code has the
      // full set to choose from wrongly.
      c.code = code;
      // Starts from zeros, which is why a parameter that the row does not name is expected to be
      // 0.
      TriggerCondition stored{};
      StoreCondition(c, stored);
      expect(row, cFields, [&](int n) { return stored.p[n - 1]; });
    }
  }
  for (const Row& row : actions) {
    for (int code : row.codes) {
      a.code = code;
      TriggerAction stored{};
      StoreAction(a, stored);
      // An action's parameters are raw bytes, so they are read through P, while a condition's are
      // already an array of numbers.
      expect(row, aFields, [&](int n) { return P(stored, n); });
    }
  }
}

// Single cases where the stored number is not simply the wizard's value: list positions turned
// into slots, defaults for dialogs never opened, and the keep flag.
TEST_F(TriggerRecordsTest, StoreTableCases) {
  // A new making-units action finished untouched: count 0, type 0, player 0,
  // the first location in use.
  gTriggerBlock.locations[3].inUse = 1;
  TriggerAction a{};
  ActionFields fresh;
  fresh.code = 2;
  StoreAction(fresh, a);
  EXPECT_EQ(P(a, 1), 0);
  EXPECT_EQ(P(a, 2), 0);
  EXPECT_EQ(P(a, 3), 0);
  // The untouched location is position 0 of the locations in use. Only slot 3 is in use, so 3 is
  // stored and not 0.
  EXPECT_EQ(P(a, 4), 3);

  // Teams 0 and 2 in use: the second team is slot 2, read back as position 1.
  UseTeams({0, 2});
  ActionFields t;
  t.code = 20;
  t.team = 1;
  StoreAction(t, a);
  EXPECT_EQ(P(a, 1), 2);
  ActionFields back;
  FillAction(a, back);
  EXPECT_EQ(back.team, 1);
  // A position past the teams in use is stored as slot 0.
  t.team = 5;
  StoreAction(t, a);
  EXPECT_EQ(P(a, 1), 0);

  // Alliances never opened: each player with itself, in both grids.
  ActionFields allies;
  allies.code = 11;
  StoreAction(allies, a);
  // Parameters 1 to 8 are the first grid and 9 to 16 the second, with one bit per player. Player 3
  // has only bit 3 set, so both parameter 4 and parameter 12 hold 8.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(P(a, 1 + i), 1 << i);
    EXPECT_EQ(P(a, 9 + i), 1 << i);
  }
  // Availability never opened: everything may be made.
  ActionFields tech;
  tech.code = 56;
  StoreAction(tech, a);
  // ASSERT stops at the first wrong byte; EXPECT would print a line for every byte of the area.
  for (uint8_t b : a.params) ASSERT_EQ(b, 1);

  // The keep flag.
  TriggerRecord r{};
  ConditionFields c;
  // The same record is stored twice, 1 before 0, so the second pass shows that a set flag is also
  // cleared.
  for (const int keep : {1, 0}) {
    c.keep = keep;
    StoreTrigger(c, ActionFields{}, r);
    EXPECT_EQ(r.keep, keep);
  }
}

// Texts are cut to their room on a character boundary, and the room after
// a short text is cleared.
TEST_F(TriggerRecordsTest, TextsAreCutToTheirRoom) {
  const std::string hangul = "\xB0\xA1";  // one two-byte character
  std::string longText;
  while (longText.size() < 1500) longText += hangul;
  // at is the byte where the text starts: 20 after action 34's five parameters, 4 after the single
  // one of actions 32 and 33. stored is the even number of bytes that must be left of the 1500.
  const struct {
    int code;
    size_t at;
    size_t stored;
  } cases[] = {{1, 0, 510}, {34, 20, 510}, {13, 0, 1358}, {32, 4, 1354}, {33, 4, 1354}};
  for (const auto& k : cases) {
    TriggerAction a;
    // Filling with 0xEE makes a missing terminator visible, since strnlen would then run on past
    // the expected length. It also gives the action a code that matches none of the cases, so each
    // store is a change of code.
    std::memset(&a, 0xEE, sizeof a);
    ActionFields f;
    f.code = k.code;
    (k.code == 32 || k.code == 33 ? f.newName : f.text) = longText;
    StoreAction(f, a);
    const char* text = reinterpret_cast<const char*>(a.params) + k.at;
    EXPECT_EQ(strnlen(text, TRIGGER_ACTION_BYTES - k.at), k.stored) << "action " << k.code;
    ActionFields back;
    FillAction(a, back);
    // Reading back must give the same cut text, so a second edit in the wizard does not shorten it
    // again.
    EXPECT_EQ((k.code == 32 || k.code == 33 ? back.newName : back.text), longText.substr(0, k.stored));
  }
  TriggerAction a;
  std::memset(&a, 0xEE, sizeof a);
  // Unlike in the loop above, the code stays the same here, so the area is not cleared as a whole
  // and only the text's own room may be written.
  a.code = 1;  // the same code edited again
  ActionFields f;
  f.code = 1;
  f.text = "hi";
  StoreAction(f, a);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.params)), "hi");
  // The room of action 1 is bytes 0 to 510: "hi" takes two and the rest must be zero. Byte 511 is
  // the first one outside and must keep its 0xEE.
  for (size_t i = 2; i < 511; ++i) ASSERT_EQ(a.params[i], 0) << i;
  EXPECT_EQ(a.params[511], 0xEE);
}

TEST_F(TriggerRecordsTest, AddDeleteAndRenameByListPlace) {
  // Leaves a gap at record 1, which the new trigger must fill in preference to the free records
  // after record 2.
  gTriggerBlock.triggers[0].inUse = gTriggerBlock.triggers[2].inUse = 1;
  gTriggerBlock.triggerCount = 2;
  EXPECT_EQ(TriggerAddNew(ConditionFields{}, ActionFields{}, "Trigger"), 1);
  EXPECT_STREQ(gTriggerBlock.triggers[1].name, "Trigger 2");
  EXPECT_EQ(gTriggerBlock.triggerCount, 3u);
  // A name is cut to 135 bytes, a character that would be split left out.
  std::string name(134, 'n');
  name += "\xB0\xA1";
  EXPECT_TRUE(TriggerRenameNth(1, name));
  EXPECT_EQ(std::string(gTriggerBlock.triggers[1].name), std::string(134, 'n'));
  // Places count the triggers in use from 0. Records 0, 1 and 2 are all in use by now, so place 2
  // is record 2.
  EXPECT_TRUE(TriggerDeleteNth(2));
  EXPECT_FALSE(gTriggerBlock.triggers[2].inUse);
  EXPECT_EQ(gTriggerBlock.triggerCount, 2u);
  // Only places 0 and 1 are left, so the same call now finds nothing and must return false.
  EXPECT_FALSE(TriggerDeleteNth(2));
  EXPECT_FALSE(TriggerRenameNth(-1, "x"));
  // With every record taken there is no free one to return, hence the -1.
  for (auto& r : gTriggerBlock.triggers) r.inUse = 1;
  EXPECT_EQ(TriggerAddNew(ConditionFields{}, ActionFields{}, "Trigger"), -1);
}

// A new trigger in a deleted record (bytes kept) or a trigger whose code
// changed must not carry the old parameters or flags into the game.
TEST_F(TriggerRecordsTest, ANewTriggerAndAChangedCodeStartFromZero) {
  TriggerRecord& old = gTriggerBlock.triggers[0];
  // A pattern that is not zero in any field, so whatever TriggerAddNew fails to set shows up in
  // the checks below.
  std::memset(&old, 0x5A, sizeof old);  // a deleted record of a loaded saved game
  old.inUse = 0;
  old.enabled = 0;
  ConditionFields c;
  c.code = 15;  // team timer: its started flag lives in p3
  ActionFields a;
  a.code = 89;  // counter label: the label lives from byte 16
  // Record 0 is free because inUse was cleared, so it is the one reused, old bytes and all. The
  // checks after this depend on it, hence ASSERT.
  ASSERT_EQ(TriggerAddNew(c, a, "Trigger"), 0);
  const TriggerRecord& r = gTriggerBlock.triggers[0];
  EXPECT_EQ(r.fired, 0);
  EXPECT_EQ(r.firedTick, 0u);
  EXPECT_EQ(r.enabled, 1);
  EXPECT_EQ(r.keep, 0);
  EXPECT_EQ(r.condition.p[2], 0) << "not started";
  // p is indexed from 0 here, so this covers the fourth to eighth parameters, none of which
  // condition 15 names.
  for (int32_t p = 3; p < 8; ++p) EXPECT_EQ(r.condition.p[p], 0) << p;
  // The first 16 bytes are the four parameters that action 89 stores itself; from there on only
  // zeros are allowed.
  for (size_t i = 16; i < TRIGGER_ACTION_BYTES; ++i) ASSERT_EQ(r.action.params[i], 0) << "label byte " << i;

  // Editing to another code: what it does not name is zero, not action 34's text.
  TriggerRecord edited{};
  ActionFields text;
  text.code = 34;
  text.text = "Hold the bridge";
  // Action 34 puts its voice number in bytes 16 to 19 and its text from byte 20 on, right where
  // action 89 keeps its label. Without clearing, the counter would show the old text.
  StoreAction(text, edited.action);
  ActionFields counter;
  counter.code = 89;
  StoreAction(counter, edited.action);
  for (size_t i = 16; i < TRIGGER_ACTION_BYTES; ++i) ASSERT_EQ(edited.action.params[i], 0) << i;
  ConditionFields timer;
  timer.code = 15;
  // A different old code makes the store below a change of code. The 77 left in p[2] would
  // otherwise count as a timer already started.
  edited.condition.code = 23;
  std::fill(std::begin(edited.condition.p), std::end(edited.condition.p), 77);
  StoreCondition(timer, edited.condition);
  EXPECT_EQ(edited.condition.p[2], 0);
}

TEST_F(TriggerRecordsTest, TriggerFilesSaveLoadAndRefuse) {
  testsupport::TempGameDir dir;
  gTriggerBlock.triggerCount = 5;
  std::strcpy(gTriggerBlock.teams[3].name, "Raiders");
  // Gives the saved block a fired trigger with a tick, so the load has something to reset.
  gTriggerBlock.triggers[7] = TriggerRecord{1, 1, 1, 1, 1234, "Fired", {}, {}};
  std::string reason;
  ASSERT_TRUE(TriggerFileSave(dir.path(), "A.KQV", gTriggerBlock, &reason)) << reason;
  const std::string bytes = dir.Read("A.KQV");
  ASSERT_EQ(bytes.size(), 1607558u);
  // The length of 18 is passed because the header ends in a zero byte, at which a plain C string
  // would stop.
  EXPECT_EQ(bytes.substr(0, 18), std::string("VK7 TRIGGER file\x1A\x00", 18));

  // Loaded back: the same block but fired flags and ticks.
  TriggerBlock saved = gTriggerBlock;
  saved.triggers[7].fired = 0;
  saved.triggers[7].firedTick = 0;
  // Empties the block so that the comparison after loading can't succeed on data left over from
  // before the save.
  TriggerBlockReset();
  // Saved as A.KQV and loaded as a.kqv: the file must be found whatever the case of its letters.
  ASSERT_TRUE(TriggerFileLoad(dir.path(), "a.kqv", gTriggerBlock, &reason)) << reason;
  EXPECT_EQ(std::memcmp(&saved, &gTriggerBlock, sizeof saved), 0);

  // Refusals name the reason and leave the block as it was.
  std::string wrongHeader = bytes;
  // The size stays right, so only the header check can refuse this one. The short and long files
  // have the right header and fail on size; the empty file fails both and is reported by its
  // header.
  wrongHeader[0] = 'X';
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } refused[] = {
      {"another header", wrongHeader, "not a trigger file"},
      {"short", bytes.substr(0, 1000), "a trigger file of 1000 bytes"},
      {"long", bytes + "x", "a trigger file of 1607559 bytes"},
      {"empty", "", "not a trigger file"},
  };
  for (const auto& r : refused) {
    dir.Write("bad.kqv", r.bytes);
    // Cleared so that the message of the previous refusal can't satisfy this one.
    reason.clear();
    EXPECT_FALSE(TriggerFileLoad(dir.path(), "bad.kqv", gTriggerBlock, &reason)) << r.what;
    EXPECT_NE(reason.find(r.reason), std::string::npos) << r.what << ": " << reason;
    EXPECT_EQ(std::memcmp(&saved, &gTriggerBlock, sizeof saved), 0) << r.what;
  }
  EXPECT_FALSE(TriggerFileLoad(dir.path(), "missing.kqv", gTriggerBlock, &reason));

  // A failed save leaves the old file whole and says so.
  plat::fs::ScopedFaults faults;
  // The plus sign turns each lambda into a plain function pointer; the list needs one common type
  // and every lambda has its own.
  for (auto inject : {+[] { plat::fs::InjectShortWrite(); }, +[] { plat::fs::InjectRenameFailure(); },
                      +[] { plat::fs::InjectDiskFull(); }}) {
    inject();
    // Makes the block differ from the saved file, so a save that got through in spite of the fault
    // would change the bytes compared below.
    gTriggerBlock.triggerCount = 99;
    reason.clear();
    EXPECT_FALSE(TriggerFileSave(dir.path(), "A.KQV", gTriggerBlock, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(dir.Read("A.KQV"), bytes);
    // Without this the next round would run with this round's fault still set.
    plat::fs::ClearFaults();
  }
}

TEST(CheckedFormatTest, FillsOnlyMatchingConversions) {
  // A refused format is expected back as written, with nothing filled in, even when its first
  // conversion had an argument. Surplus arguments are accepted, widths such as %5d are not. The
  // smallest int is written as a subtraction because 2147483648 does not fit an int.
  const struct {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
    bool accepted;
  } cases[] = {
      {"%s has %d", {"Ann", 7}, "Ann has 7", true},
      {"100%% of %d", {-2147483647 - 1}, "100% of -2147483648", true},
      {"no conversions", {1, "extra"}, "no conversions", true},
      {"%d", {"text"}, "%d", false},
      {"%s", {5}, "%s", false},
      {"%s and %s", {"one"}, "%s and %s", false},
      {"%x", {5}, "%x", false},
      {"%n", {5}, "%n", false},
      {"%5d", {5}, "%5d", false},
      {"ends in %", {}, "ends in %", false},
  };
  for (const auto& c : cases) {
    // The leading "<" shows that the result is appended to what the string already holds.
    std::string out = "<";
    EXPECT_EQ(AppendFormatted(out, c.format, c.args), c.accepted) << c.format;
    EXPECT_EQ(out, std::string("<") + c.expected) << c.format;
  }
}

// Names out of their tables are empty, codes out of theirs shown by number;
// nothing outside a table is read (the sanitizer watches).
TEST_F(TriggerRecordsTest, DescriptionsReadNothingOutsideTheirTables) {
  // The name lists are a global of their own that the fixture does not reset, so the test starts
  // from empty ones.
  gTriggerNames = TriggerNameLists{};
  gTriggerNames.players = {"P1", "P2"};
  gTriggerNames.labels = {"Wizard", "Trigger", "Name", "If", "Then"};
  // 48 formats cover condition codes 0 to 47 and 121 cover action codes 0 to 120; the codes 48 and
  // 121 tried below are the first ones outside.
  gTriggerNames.conditionFormats.assign(48, "");
  gTriggerNames.actionFormats.assign(121, "");
  gTriggerNames.conditionFormats[2] = "%s scores %d";
  gTriggerNames.conditionFormats[44] = "index %d is %d";
  gTriggerNames.actionFormats[87] = "%s to %s as %s";
  gTriggerNames.actionFormats[1] = "say %s";
  std::strcpy(gTriggerBlock.teams[63].name, "Last");
  std::memset(gTriggerBlock.locations[0].name, 'L', sizeof gTriggerBlock.locations[0].name);  // no terminator
  TriggerRecord& r = gTriggerBlock.triggers[0];
  std::memset(r.name, 'N', sizeof r.name);
  r.condition.code = 2;
  r.condition.p[0] = 1;
  r.condition.p[1] = 9;
  r.action.code = 87;
  SetP(r.action, 1, 63);
  SetP(r.action, 2, 0);
  // There is no unit type -5, so its name is empty and the expected text ends right after "as ".
  SetP(r.action, 3, -5);
  EXPECT_EQ(DescribeTrigger(gTriggerBlock, 0), "Name : " + std::string(136, 'N') + "\nIf : P2 scores 9\nThen : Last to " +
                                                   std::string(32, 'L') + " as ");
  // Player 2 is one past the two names and -1 is below them; both give an empty name. Condition 44
  // shows its index from 1, so a stored 4 reads as 5. Code 0 is in the table with an empty format,
  // so it gives no text and no number.
  const struct {
    int32_t code;
    int32_t p1, p2;
    const char* expected;
  } conditions[] = {{2, 2, 0, " scores 0"}, {2, -1, 0, " scores 0"}, {44, 4, 5, "index 5 is 5"},
                    {48, 0, 0, "(48)"},       {-3, 0, 0, "(-3)"},      {0, 0, 0, ""}};
  for (const auto& c : conditions) {
    TriggerCondition k{};
    k.code = c.code;
    k.p[0] = c.p1;
    k.p[1] = c.p2;
    EXPECT_EQ(DescribeCondition(gTriggerBlock, k), c.expected) << c.code;
  }
  TriggerAction a;
  std::memset(&a, 'T', sizeof a);
  a.code = 1;  // a text filling the whole area, without a terminator
  EXPECT_EQ(DescribeAction(gTriggerBlock, a), "say " + std::string(TRIGGER_ACTION_BYTES, 'T'));
  a.code = 121;
  EXPECT_EQ(DescribeAction(gTriggerBlock, a), "(121)");
}

}  // namespace
