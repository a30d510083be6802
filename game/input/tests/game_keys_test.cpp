// The key table row by row, the control groups with their double press, and
// the view bookmarks.
#include "game/input/game_keys.h"

#include "game/input/control_groups.h"
#include "game/input/game_input.h"
#include "game/input/tests/input_fixture.h"

namespace inputtest {
namespace {

using Log = std::vector<std::string>;

// Press queues one key and drains it at once, so a test can change state between presses and know
// which press saw it.
class GameKeysTest : public InputFixture {
 protected:
  void Press(uint32_t scan) {
    Key(scan);
    GameEventDrain();
  }
  // The swap empties the log, so each check sees just the lines written since the last Take.
  Log Take() {
    Log out;
    out.swap(fakes.log);
    return out;
  }
};

// Four presses walk down Escape's choices: cancel a targeting mode, run button 198, request a
// skip, and in multiplayer do nothing. The first press must clear words[0], or the second would
// cancel again instead of reaching the button.
TEST_F(GameKeysTest, Escape) {
  fakes.buttons = {{198, 0, 0}};
  fakes.words[0] = 12;
  Press(0x01);
  EXPECT_EQ(Take(), (Log{"panelModeReset", "buttonSound"}));
  Press(0x01);
  EXPECT_EQ(Take(), (Log{"execute 198", "buttonSound"}));
  // A disabled button makes panelKeyEscape return false, and that lets the key fall through to the
  // skip.
  fakes.buttons[0].flags = kFakeDisabled;
  Press(0x01);
  EXPECT_EQ(Take(), Log{"skip"});
  gMultiplayer = 1;
  Press(0x01);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(GameKeysTest, SpeedKeysOutsideMultiplayer) {
  struct Case {
    uint32_t scan, from, to;
  };
  // Scans 0x0C and 0x4A add one to gameSpeed and 0x0D and 0x4E take one away. The value stays
  // within 0 to 15, so 15 remains 15 and 0 does not wrap below zero.
  for (const Case c : {Case{0x0C, 3, 4}, Case{0x4A, 14, 15}, Case{0x0C, 15, 15}, Case{0x0D, 3, 2},
                       Case{0x4E, 1, 0}, Case{0x4E, 0, 0}}) {
    gSetupData.gameSpeed = c.from;
    Press(c.scan);
    EXPECT_EQ(gSetupData.gameSpeed, c.to) << std::hex << c.scan << " from " << std::dec << c.from;
  }
  gMultiplayer = 1;
  gSetupData.gameSpeed = 5;
  Press(0x0C);
  Press(0x0D);
  EXPECT_EQ(gSetupData.gameSpeed, 5u);
}

TEST_F(GameKeysTest, TabFlipsTheLayoutBitAndWritesTheSetupFile) {
  testsupport::TempGameDir dir;
  // The setup file is written to the game folder, so it is pointed at a temporary directory. The
  // folder is declared second and is thus restored before the directory goes away.
  ScopedGameFolder folder{dir.path()};
  const uint32_t before = gSetupData.displayFlags;
  Press(0x0F);
  EXPECT_EQ(gSetupData.displayFlags, before ^ 1);
  EXPECT_EQ(Take(), Log{"interfaceLayout 800"});
  const std::string file = testsupport::ReadFileBytes(dir / "_SETUP.DAT");
  ASSERT_EQ(file.size(), sizeof(SetupData));
  uint32_t word = 0;
  // displayFlags sits at byte 56 of the saved SetupData. Moving that field breaks this read and
  // the file layout with it.
  std::memcpy(&word, file.data() + 56, 4);
  EXPECT_EQ(word, before ^ 1);
}

TEST_F(GameKeysTest, LetterRowsPressTheirHotkeyButtons) {
  // Position is scan - 0x10, so 'M' at index 34 is scan 0x32. An underscore marks a scan for which
  // UsLayoutChar returns 0.
  const std::string layout = "QWERTYUIOP____ASDFGHJKL;'__\\ZXCVBNM,./";
  for (uint32_t scan = 0x10; scan <= 0x35; ++scan) {
    const char expected = layout[scan - 0x10];
    EXPECT_EQ(UsLayoutChar(static_cast<uint8_t>(scan)), expected == '_' ? 0 : expected) << std::hex << scan;
  }
  // A key is refused when flags & 0x36 is not zero: 0x10 and 2 are refused, while 1 gives 0 and
  // runs.
  fakes.buttons = {{170, 'M', 0}, {171, 'A', 0x10}, {172, 'S', kFakeDisabled}, {173, 'D', 1}};
  Press(0x32);  // M
  Press(0x1E);  // A: a cost state refuses the key
  Press(0x1F);  // S: disabled
  Press(0x20);  // D: hidden buttons keep their hotkey
  Press(0x21);  // F: no button
  EXPECT_EQ(Take(), (Log{"execute 170", "buttonSound", "execute 173", "buttonSound"}));
}

TEST_F(GameKeysTest, SpaceF10F11AndKeysOffTheTable) {
  // ResetAll left the alert point at -1,-1, so this first Space has no place to go and logs
  // nothing.
  Press(0x39);
  gLastAlertPoint = {640, 480};
  Press(0x39);
  Press(0x44);
  Press(0x57);
  EXPECT_EQ(gShowFps, 1);
  Press(0x57);
  EXPECT_EQ(gShowFps, 0);
  Press(0x5B);
  Press(0x58);  // F12
  Char('a');
  EXPECT_EQ(Take(), (Log{"viewCentreOn 640,480", "menu"}));
}

TEST_F(GameKeysTest, FunctionKeysPagesAndBookmarks) {
  Press(0x3C);
  Press(0x3D);
  Press(0x3E);
  // The page is named by its scan code in decimal: 0x3C is 60.
  EXPECT_EQ(Take(), (Log{"page 60", "page 61", "page 62"}));
  gMultiplayer = 1;
  Press(0x3E);  // F4 opens its page in a network game too
  EXPECT_EQ(Take(), Log{"page 62"});
  // F1-F3 and F5-F9 are bookmarks 0-2 and 4-8 in a network game.
  const uint32_t keys[] = {0x3B, 0x3C, 0x3D, 0x3F, 0x40, 0x41, 0x42, 0x43};
  // The slot is scan - 0x3B. Slot 3 would be 0x3E, which keeps opening its page, so that bookmark
  // stays at -1 below.
  const int slots[] = {0, 1, 2, 4, 5, 6, 7, 8};
  HoldKey(kScanRightShift, true);
  for (int i = 0; i < 8; ++i) {
    gViewX = 100 * i;
    gViewY = 10 * i;
    Press(keys[i]);
  }
  HoldKey(kScanRightShift, false);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(gViewBookmarks[slots[i]].x, 100 * i);
    // The view is moved off the saved point first, so the match afterwards can only come from the
    // recall.
    gViewX = gViewY = 7;
    Press(keys[i]);
    EXPECT_EQ(gViewX, 100 * i);
    EXPECT_EQ(gViewY, 10 * i);
  }
  EXPECT_EQ(gViewBookmarks[3].x, -1);
  gViewX = 7;
  // The session calls work on the same bookmarks as the keys: a clear makes F1 do nothing, and a
  // set is what F1 then recalls.
  gSessionCalls.viewPositionsClear();
  Press(0x3B);  // an empty bookmark does nothing
  EXPECT_EQ(gViewX, 7);
  gSessionCalls.viewPositionSet(0, 64, 96);
  Press(0x3B);
  EXPECT_EQ(gViewX, 64);
  EXPECT_EQ(gViewY, 96);
}

TEST_F(GameKeysTest, GroupThreeTwiceCentresWithin400Ms) {
  // 0xFFFFFF00 is 256 below the wrap, so 400 ms later the clock reads 144. The gap must be taken
  // as an unsigned difference to still come out as 400.
  for (const uint32_t start : {1000u, 0xFFFFFF00u}) {
    for (const uint32_t gap : {400u, 401u}) {
      SCOPED_TRACE(std::to_string(start) + " +" + std::to_string(gap));
      EmptyWorld(128, 128);
      MakeUnit(0, 100, 200, 3);
      MakeUnit(0, 300, 260, 3);
      MakeUnit(0, 900, 900, 4);
      // Without this, the press from the previous pass could count as the first half of the double
      // press.
      gLastGroupKey = 0;
      clock.clock().Set(start);  // from 0xFFFFFF00 the second press falls after the wrap
      Press(0x04);
      clock.clock().Advance(gap);
      fakes.log.clear();
      Press(0x04);
      // The centre is the mean of the two group 3 units: (100 + 300) / 2 = 200 and (200 + 260) / 2
      // = 230. The group 4 unit at 900,900 has no part in it.
      const bool centred = !fakes.log.empty() && fakes.log.back() == "viewCentreOn 200,230";
      EXPECT_EQ(centred, gap == 400);
    }
  }
}

TEST_F(GameKeysTest, CtrlAssignsOnlyWithAnOwnPrimary) {
  const uint32_t own = MakeUnit(0, 10, 10, 3);
  const uint32_t picked = MakeUnit(0, 20, 20);
  const uint32_t enemy = MakeUnit(1, 30, 30);
  // One field holds both the group number and the selected flag, so each part is tested under its
  // own mask.
  UnitAt(enemy).selection |= SELECTION_SELECTED;
  fakes.primary = enemy;
  HoldKey(kScanCtrl, true);
  Press(0x04);
  EXPECT_EQ(UnitAt(own).selection & SELECTION_GROUP, 3u);
  EXPECT_EQ(UnitAt(enemy).selection & SELECTION_GROUP, 0u);
  EXPECT_TRUE(Take().empty());

  UnitAt(enemy).selection = 0;
  UnitAt(picked).selection |= SELECTION_SELECTED;
  fakes.primary = picked;
  Press(0x04);
  // Assigning replaces the group: the former member loses its number, and the new one gains it
  // without losing its selected flag.
  EXPECT_EQ(UnitAt(own).selection & SELECTION_GROUP, 0u);
  EXPECT_EQ(UnitAt(picked).selection & SELECTION_GROUP, 3u);
  EXPECT_EQ(UnitAt(picked).selection & SELECTION_SELECTED, SELECTION_SELECTED);
}

TEST_F(GameKeysTest, GroupSelectSkipsHiddenUnitsTakesFourteenAndTheBestScore) {
  uint32_t best = 0;
  for (int i = 0; i < 20; ++i) {
    const uint32_t u = MakeUnit(0, i, i, 6, 1, i == 12 ? 50 : 10);
    if (i == 12) best = u;
  }
  // Made last and scored 99, this unit would be taken first and become primary if out of world
  // units were not skipped.
  const uint32_t hidden = MakeUnit(0, 0, 0, 6, 1, 99);
  UnitAt(hidden).life |= LIFE_OUT_OF_WORLD;
  GroupSelect(6);
  int selected = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    selected += (UnitAt(u).selection & SELECTION_SELECTED) != 0;
  EXPECT_EQ(selected, 14);
  EXPECT_EQ(UnitAt(hidden).selection & SELECTION_SELECTED, 0u);
  // Newest first: units 19..6 are taken, 12 among them.
  EXPECT_EQ(fakes.primary, best);
  EXPECT_EQ(fakes.log.back(), "selectSound " + std::to_string(best));
  // An empty group clears the selection.
  GroupSelect(9);
  EXPECT_EQ(fakes.primary, 0u);
}

TEST_F(GameKeysTest, GroupCycle) {
  const uint32_t two = MakeUnit(0, 1, 1, 2);
  const uint32_t five = MakeUnit(0, 2, 2, 5);
  MakeUnit(1, 3, 3, 9);  // another player's groups do not count
  struct Case {
    const char* name;
    uint32_t selected;  // units selected before
    uint32_t expected;  // the unit selected after, 0 nothing changed
  };
  // The only higher group above 5 is 9, which belongs to another player, so the cycle wraps to 2.
  const Case cases[] = {
      {"5 selected gives 2 (wraps)", five, two},
      {"2 selected gives 5", two, five},
      {"nothing selected gives the smallest", 0, two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the selected flag is dropped. The group numbers must last through the three rows.
    for (UnitRecord& r : gUnitPool) r.selection &= ~SELECTION_SELECTED;
    if (c.selected) UnitAt(c.selected).selection |= SELECTION_SELECTED;
    fakes.primary = 0;
    Press(0x29);
    EXPECT_EQ(fakes.primary, c.expected);
  }
  // Only one group: nothing changes.
  UnitAt(two).selection = 0;
  UnitAt(five).selection |= SELECTION_SELECTED;
  // With group 5 both current and the only one left, the cycle would land where it started, so not
  // even a selectionClear is logged.
  fakes.primary = five;
  fakes.log.clear();
  Press(0x29);
  EXPECT_TRUE(fakes.log.empty());
  // No group at all: nothing.
  UnitAt(five).selection = SELECTION_SELECTED;
  Press(0x29);
  EXPECT_TRUE(fakes.log.empty());
}

}  // namespace
}  // namespace inputtest
