/*
 * Checks three jobs of the map page: moving the properties block to and from its fields, changing
 * the map password, and resetting alliances and unit defaults. The field tests save into the block
 * they loaded from, since a field showing no choice leaves the block's old value standing. The
 * unit reset works on the global pool, type table and map header, so that test fills them itself
 * and clears or restores them at the end.
 */
#include "landwright/scenario/pages/map_page_fields.h"
#include "landwright/scenario/pages/map_password.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

MapPropertiesBlock Block(int32_t width, uint32_t mark) {
  MapPropertiesBlock b{};
  b.tileSet = 3;
  b.width = b.height = width;
  b.mapMark = mark;
  return b;
}

TEST(MapPageFieldsTest, SizesMarksAndTextsRoundTrip) {
  struct Case {
    int32_t width;
    uint32_t mark;
    int32_t shownSize, shownMark;
  };
  // Width 128 is size choice 2 and 256 is choice 5; width 100 and mark 9 match no choice and show
  // -1.
  const Case cases[] = {{128, 2, 2, 2}, {256, 0, 5, 0}, {100, 9, -1, -1}};
  for (const Case& c : cases) {
    MapPropertiesBlock b = Block(c.width, c.mark);
    MapPageFields f;
    MapPageLoadFromBlock(b, f);
    EXPECT_EQ(f.size, c.shownSize) << c.width;
    EXPECT_EQ(f.authorMark, c.shownMark) << c.width;
    EXPECT_EQ(f.terrain, 3);
    MapPageSaveToBlock(f, b);
    EXPECT_EQ(b.width, c.width) << "an unlisted width is kept";
    EXPECT_EQ(b.height, c.width);
    EXPECT_EQ(b.mapMark, c.mark) << "a mark showing no choice is kept";
  }
}

TEST(MapPageFieldsTest, FullTextsFillTheirFieldsWithoutTerminator) {
  MapPropertiesBlock b = Block(64, 0);
  // 352 bytes cover the title's 32 and the description's 320, so a byte the save fails to clear
  // still reads 'x'.
  std::memset(&b, 'x', 352);  // garbage in both text fields
  MapPageFields f;
  f.size = 1;
  f.title = std::string(32, 'T');
  f.description = "short";
  MapPageSaveToBlock(f, b);
  // A title of 32 characters leaves no room for a terminator, so the string is built with an
  // explicit length.
  EXPECT_EQ(std::string(b.title, 32), std::string(32, 'T'));
  EXPECT_EQ(std::string(b.description, 6), std::string("short\0", 6));
  EXPECT_EQ(b.description[319], 0);
  EXPECT_EQ(b.width, 96);
  MapPageFields back;
  MapPageLoadFromBlock(b, back);
  EXPECT_EQ(back.title, f.title);
  f.title = std::string(40, 'L');  // the edit allows no more; the block never overflows
  MapPageSaveToBlock(f, b);
  EXPECT_EQ(b.description[0], 's');
}

TEST(MapPasswordTest, ChangesAsTheDialogDecides) {
  struct Case {
    const char* stored;  // set first (nullptr: none)
    const char *oldPw, *newPw, *confirm;
    MapPasswordResult result;
    bool setAfter;
  };
  // An empty new password with the right old one clears the field and still counts as stored.
  // "Secret" shows that the comparison minds case, and the refused rows keep whatever was set
  // before.
  const Case cases[] = {
      {nullptr, "", "", "", MapPasswordResult::kStored, false},
      {nullptr, "", "abc", "abc", MapPasswordResult::kStored, true},
      {nullptr, "", "abc", "abd", MapPasswordResult::kNotConfirmed, false},
      {"secret", "wrong", "n", "n", MapPasswordResult::kWrongOld, true},
      {"secret", "Secret", "", "", MapPasswordResult::kWrongOld, true},
      {"secret", "secret", "", "", MapPasswordResult::kStored, false},
      {"secret", "secret", "new", "new", MapPasswordResult::kStored, true},
  };
  for (const Case& c : cases) {
    char field[MAP_PASSWORD_FIELD] = {};
    if (c.stored) MapPasswordStore(field, c.stored);
    EXPECT_EQ(MapPasswordIsSet(field), c.stored != nullptr);
    EXPECT_EQ(MapPasswordChange(field, c.oldPw, c.newPw, c.confirm), c.result) << c.oldPw << " " << c.newPw;
    EXPECT_EQ(MapPasswordIsSet(field), c.setAfter) << c.oldPw << " " << c.newPw;
    if (c.result == MapPasswordResult::kStored && c.setAfter) {
      EXPECT_TRUE(MapPasswordMatches(field, c.newPw));
      EXPECT_EQ(std::string(field).find(c.newPw), std::string::npos) << "the text itself is never stored";
    }
  }
}

TEST(MapPasswordTest, AnOlderMapsTextIsStillCompared) {
  // The field holds plain text here and has to match whole: the prefix "fifteen" is refused. After
  // the change the field answers to the new password.
  char field[MAP_PASSWORD_FIELD] = "fifteen-chars!!";
  EXPECT_TRUE(MapPasswordMatches(field, "fifteen-chars!!"));
  EXPECT_FALSE(MapPasswordMatches(field, "fifteen"));
  EXPECT_EQ(MapPasswordChange(field, "fifteen-chars!!", "x", "x"), MapPasswordResult::kStored);
  EXPECT_TRUE(MapPasswordMatches(field, "x"));
}

TEST(MapResetTest, AlliancesOfAllTwentySlots) {
  PlayerSetupBlock p{};
  // Starting from full masks shows that each slot loses every bit but its own; slot 3 ends with 1
  // << 3 = 8.
  for (int i = 0; i < PLAYER_SETUP_SLOTS; ++i) p.allianceMask[i] = p.visionMask[i] = 0xFFFFFFFF;
  MapResetAlliances(p);
  for (int i = 0; i < PLAYER_SETUP_SLOTS; ++i) {
    EXPECT_EQ(p.allianceMask[i], 1u << i);
    EXPECT_EQ(p.visionMask[i], 1u << i);
  }
}

// Units in the live and the dying lists take their type's defaults; a
// transformed unit keeps its current abilities.
TEST(MapResetTest, UnitsOfBothListsTakeTheirTypesDefaults) {
  std::memset(gUnitPool, 0, sizeof gUnitPool);
  // Record 0 is left out because offset 0 ends a list.
  const uint32_t live1 = 1 * UNIT_RECORD_SIZE, live2 = 2 * UNIT_RECORD_SIZE, dying = 3 * UNIT_RECORD_SIZE;
  const UnitTypeRecord saved = gUnitTypes[5];
  gUnitTypes[5].commandFlags = 0x31;
  gUnitTypes[5].magicFlags = 0x7;
  for (uint32_t u : {live1, live2, dying}) {
    UnitAt(u).type = 5;
    // 0xF00 differs from both defaults, so an untouched field can be told from a reset one.
    UnitAt(u).abilities = UnitAt(u).stateSave = UnitAt(u).magics = 0xF00;
  }
  UnitAt(live1).next = live2;
  UnitAt(live2).life = LIFE_TRANSFORMED;
  gMapHeaderBlock.unitLive = live1;
  gMapHeaderBlock.unitDying = dying;
  MapResetUnitAbilities();
  MapResetUnitMagic();
  EXPECT_EQ(UnitAt(live1).abilities, 0x31u);
  EXPECT_EQ(UnitAt(live2).abilities, 0xF00u);
  // The transformed unit gets its type's abilities in stateSave instead, while its magics are
  // reset like the others'.
  EXPECT_EQ(UnitAt(live2).stateSave, 0x31u);
  EXPECT_EQ(UnitAt(dying).abilities, 0x31u);
  for (uint32_t u : {live1, live2, dying}) EXPECT_EQ(UnitAt(u).magics, 0x7u);
  // A list that loops ends the walk.
  UnitAt(dying).next = dying;
  // The dying unit now names itself as next, so the test gets past this call only if the walk
  // stops.
  MapResetUnitMagic();
  gUnitTypes[5] = saved;
  gMapHeaderBlock.unitLive = gMapHeaderBlock.unitDying = 0;
  std::memset(gUnitPool, 0, sizeof gUnitPool);
}

}  // namespace
