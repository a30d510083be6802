/*
 * Loads weapon and magic bundles built in memory and checks the tables' first indexes against the
 * sprite, palette and sound stores. The two kinds share most rules, so the tests dwell on where
 * they differ, which is the palette, and on what an empty or refused member leaves behind. Store
 * counts add up across the loads within a test, so their order matters.
 */
#include "world/types/weapon_tables.h"

#include <gtest/gtest.h>

#include "world/records/weapon_bundle.h"
#include "world/types/tests/types_fixture.h"

namespace {

using namespace record_test;
using types_test::TypesTest;

// Frame and WAVE seeds count from 1, so the second frame of a bundle decodes to Pixels(5, 3, 2).
std::string Bundle(WeaponBundleKind kind, int frames, int sounds, bool palette) {
  WeaponBundleParts p;
  p.record = WeaponRec();
  for (int i = 0; i < frames; ++i) p.frames.push_back(Sprite(i + 1));
  for (int i = 0; i < sounds; ++i) p.sounds.push_back(Wave(i + 1));
  if (palette) p.palette = Palette(2);
  std::string out;
  EXPECT_FALSE(WeaponBundleWrite(p, kind, out));
  return out;
}

class WeaponTablesTest : public TypesTest {};

TEST_F(WeaponTablesTest, WeaponsReadAPaletteOnlyWithFramesAndMagicAlways) {
  StartSound();
  ASSERT_TRUE(gWeaponNames.LoadText("1 = \"Spear\"\n"));
  AddMembers("VK7_12.QVC", {Bundle(WeaponBundleKind::kWeapon, 0, 1, false),
                            Bundle(WeaponBundleKind::kWeapon, 2, 1, true), std::string(19, '\1')});
  AddMembers("VK7_11.QVC", {Bundle(WeaponBundleKind::kMagic, 0, 0, true)});
  ASSERT_TRUE(LoadWeaponBundle("VK7_12.QVC", 0, 0));
  EXPECT_EQ(gPaletteStore.count, 0);
  EXPECT_EQ(gWeaponFirstSprite[0], -1);
  EXPECT_EQ(gWeaponFirstSound[0], 0);
  ASSERT_TRUE(LoadWeaponBundle("VK7_12.QVC", 1, 1));
  EXPECT_EQ(gPaletteStore.count, 1);
  EXPECT_EQ(gWeaponFirstSprite[1], 0);
  EXPECT_EQ(gWeaponFirstSound[1], 1);
  EXPECT_EQ(Decoded(1), Pixels(5, 3, 2));
  // Both weapon bundles begin with the WAVE of seed 1, so slot 1 sounds the same as slot 0.
  EXPECT_EQ(SlotSamples(1), Samples(1));
  EXPECT_EQ(plat::FieldText(gWeaponTable[1].name), "Spear");

  // An empty member leaves the slot empty and the stores alone.
  gWeaponTable[2].version = 100;
  ASSERT_TRUE(LoadWeaponBundle("VK7_12.QVC", 2, 2));
  // The version was set to 100 by hand, so a zero here shows that the load cleared it.
  EXPECT_EQ(gWeaponTable[2].version, 0u);
  EXPECT_EQ(gSpriteStore.count, 2);

  ASSERT_TRUE(LoadMagicBundle("VK7_11.QVC", 0, 45));
  EXPECT_EQ(gPaletteStore.count, 2) << "a magic bundle always carries its palette";
  EXPECT_EQ(gMagicFirstSprite[45], -1);
}

TEST_F(WeaponTablesTest, ARefusedBundleLeavesTheStoresAsTheyWere) {
  StartSound();
  const std::string good = Bundle(WeaponBundleKind::kWeapon, 2, 2, true);
  std::string badWave = good;
  badWave[good.size() - Wave(2).size() + 20] = 9;  // the last WAVE's format tag
  // 100 bytes are too many for an empty member and too few for a 2780-byte record.
  AddMembers("VK7_12.QVC", {good, badWave, good.substr(0, 100)});
  ASSERT_TRUE(LoadWeaponBundle("VK7_12.QVC", 0, 3));
  const int32_t sprites = gSpriteStore.count, sounds = gSoundChannels.slotCount;
  EXPECT_FALSE(LoadWeaponBundle("VK7_12.QVC", 1, 3));
  EXPECT_FALSE(LoadWeaponBundle("VK7_12.QVC", 2, 3));
  EXPECT_EQ(gSpriteStore.count, sprites);
  EXPECT_EQ(gSoundChannels.slotCount, sounds);
  EXPECT_EQ(gPaletteStore.count, 1);
}

TEST_F(WeaponTablesTest, TablesLoadEveryMemberInOrder) {
  // Four bytes count as an empty member, so the sixty slots before weapon 60 register nothing and
  // its frame becomes sprite 0.
  std::vector<std::string> weapons(WEAPON_COUNT, std::string(4, '\0'));
  weapons[60] = Bundle(WeaponBundleKind::kWeapon, 1, 0, true);
  AddMembers("VK7_12.QVC", weapons);
  ASSERT_TRUE(LoadWeaponTable());
  EXPECT_EQ(gWeaponOffsets[60], 60 * 2780);
  EXPECT_EQ(gWeaponFirstSprite[60], 0);
  EXPECT_FALSE(LoadMagicTable()) << "no magic archive";
}

}  // namespace
