/*
 * Checks how the player and forces pages load setup data and save it back. The player setup has 20
 * slots, of which the page edits the first 8: saving rewrites those, and in the others it clears
 * the values but keeps the masks. Force members are slot numbers in the view and bits in the
 * record, so two players may share a label without being mixed up. Several values the pages cannot
 * show are filled beforehand to prove that a save leaves them alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "landwright/scenario/pages/forces_page_fields.h"
#include "landwright/scenario/pages/player_page_fields.h"

namespace {

TEST(PlayerPageFieldsTest, ApplyRewritesSlotsAndClearsTheRest) {
  PlayerSetupBlock p{};
  static MapHeaderBlock h{};
  for (int i = 0; i < PLAYER_SETUP_SLOTS; ++i) {
    p.tribes[i] = p.types[i] = 1;
    p.resourceA[i] = p.resourceB[i] = 500;
    // 0x3F0F sets bits 0-3 and 8-13. The view has eight flags a slot, so saving slots 0-7 brings
    // back 0x0F, while later slots keep the full mask.
    p.allianceMask[i] = p.visionMask[i] = 0x3F0F;
    h.expReduction[i] = 9;
  }
  p.userPlayer = 11;  // outside 0-7: no choice shown, kept
  p.tribes[2] = 7;    // outside the list: kept
  // The name fills its 20 bytes without a terminator, so loading must stop at the field's end.
  std::memcpy(p.names[0], "Twenty-character-nam", 20);
  PlayerPageFields f;
  PlayerPageLoadFromBlock(p, h, f);
  EXPECT_EQ(f.userSlot, -1);
  EXPECT_EQ(f.tribe[2], -1);
  EXPECT_EQ(f.names[0], "Twenty-character-nam") << "20 characters without NUL";
  EXPECT_TRUE(f.allies[0][0]);
  EXPECT_FALSE(f.allies[0][4]);
  f.names[1] = "Bob";
  f.berry[0] = 777;
  // This gives slot 0's 777 to the other seven players.
  PlayerPageCopyBerry(f);
  PlayerPageSaveToBlock(f, p, h);
  EXPECT_EQ(p.userPlayer, 11u);
  EXPECT_EQ(p.tribes[2], 7);
  EXPECT_EQ(std::string(p.names[0], 20), "Twenty-character-nam");
  EXPECT_EQ(std::string(p.names[1], 4), std::string("Bob\0", 4));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(p.resourceA[i], 777u);
    EXPECT_EQ(p.resourceB[i], 500u) << "hidden values pass through";
    EXPECT_EQ(h.expReduction[i], 9);
    EXPECT_EQ(p.allianceMask[i], 0x0Fu) << "bits above 7 dropped";
  }
  for (int i = 8; i < PLAYER_SETUP_SLOTS; ++i) {
    EXPECT_EQ(p.tribes[i], 0);
    EXPECT_EQ(p.types[i], 0);
    EXPECT_EQ(p.resourceA[i], 0u);
    EXPECT_EQ(p.resourceB[i], 0u);
    EXPECT_EQ(h.expReduction[i], 0);
    EXPECT_EQ(p.allianceMask[i], 0x3F0Fu) << "masks 8-19 kept";
  }
}

class ForcesPageFieldsTest : public ::testing::Test {
 protected:
  ForcesPageFieldsTest() {
    text9.LoadText(
        "77 = \"Primitive\"\n78 = \"Elf\"\n101 = \"Player 1\"\n102 = \"Player 2\"\n103 = \"Player 3\"\n"
        "104 = \"Player 4\"\n105 = \"Player 5\"\n106 = \"Player 6\"\n107 = \"Player 7\"\n108 = \"Player 8\"\n"
        "700 = \"Human\"\n701 = \"Computer\"\n");
    // Even slots are Human (type 0, text 700) and odd ones Computer (701); the tribes stay 0 and
    // show text 77.
    for (int j = 0; j < 8; ++j) players.types[j] = j % 2;
  }
  TextList text9;
  PlayerSetupBlock players{};
  ForceRecord records[FORCE_COUNT]{};
};

TEST_F(ForcesPageFieldsTest, DefaultForcesListEveryPlayerInForceZero) {
  records[0].members = 0xFF;
  for (ForceRecord& r : records) r.allies = r.randomStart = r.alliedVictory = r.sharedVision = 1;
  // "Zed" replaces "Player 4" in the label and sorts behind the "Player" labels, which moves slot
  // 3 to the end.
  std::memcpy(players.names[3], "Zed", 3);
  ForcesPageFields f;
  ForcesPageLoad(records, players, text9, f);
  EXPECT_EQ(f.labels[0], "Player 1 (Primitive, Human)");
  EXPECT_EQ(f.labels[3], "Zed (Primitive, Computer)");
  ASSERT_EQ(f.forces[0].members.size(), 8u);
  EXPECT_EQ(f.forces[0].members.back(), 3) << "sorted by label";
  for (int i = 1; i < FORCE_COUNT; ++i) EXPECT_TRUE(f.forces[i].members.empty());
  EXPECT_TRUE(f.forces[0].alliedVictory);
}

TEST_F(ForcesPageFieldsTest, MembersByItemSlotAndFlags) {
  std::memcpy(players.names[0], "Twin", 4);
  std::memcpy(players.names[2], "Twin", 4);  // same label as slot 0
  records[0].members = 0x05;
  records[1].members = 0x04;  // slot 2 in two forces
  ForcesPageFields f;
  ForcesPageLoad(records, players, text9, f);
  EXPECT_EQ(f.labels[0], f.labels[2]);
  // Slot 2 leaves force 0 alone; the same-labelled slot 0 stays.
  f.forces[0].members = {0};
  // Slot 5 becomes bit 5, which is 0x20 in the saved record.
  f.forces[3].members = {5};
  f.forces[3].name = std::string(32, 'F');
  ForcesSetAllies(f.forces[3], true);
  f.forces[3].alliedVictory = true;
  ForcesSetAllies(f.forces[3], false);
  // These bytes are set after loading, so they survive only if the save does not write them.
  std::memset(records[3].unused52, 0xAB, sizeof records[3].unused52);
  ForcesPageSave(f, records);
  EXPECT_EQ(records[0].members, 0x01u);
  EXPECT_EQ(records[1].members, 0x04u);
  EXPECT_EQ(records[3].members, 0x20u);
  EXPECT_EQ(records[3].alliedVictory, 0) << "clearing Allies clears allied victory";
  EXPECT_EQ(std::string(records[3].name, 32), std::string(32, 'F'));
  EXPECT_EQ(records[3].unused52[15], 0xAB);
}

}  // namespace
