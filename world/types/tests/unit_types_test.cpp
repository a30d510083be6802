/*
 * Loads unit bundles built in memory and compares the type table with the sprite, palette and
 * sound stores. The tests follow a bundle from archive member to store indexes, then cover empty
 * members, sound switched off, refused bundles and the load of the whole table. Expected indexes
 * are worked out from the order of loading, so changing that order changes the numbers.
 */
#include "world/types/unit_types.h"

#include <gtest/gtest.h>

#include "world/records/unit_bundle.h"
#include "world/types/tests/types_fixture.h"

namespace {

using namespace record_test;
using types_test::TypesTest;

// Three sprites and three WAVEs, spread over two actions and two sound kinds with gaps between
// them, so the tests can tell running indexes from kinds that must stay at -1.
UnitBundleParts Parts() {
  UnitBundleParts p;
  p.record = UnitRecord();
  p.record.hp = 250;
  p.palette = Palette(3);
  p.frames[0] = {Sprite(1), Sprite(2)};
  p.frames[3] = {Sprite(3)};
  p.sounds[2] = {Wave(5)};
  p.sounds[4] = {Wave(6), Wave(7)};
  return p;
}

std::string Bundle(const UnitBundleParts& p) {
  std::string out;
  EXPECT_FALSE(UnitBundleWrite(p, out));
  return out;
}

class UnitTypesTest : public TypesTest {};

TEST_F(UnitTypesTest, ABundleRegistersItsPartsAndTheFirstsFollowTheStores) {
  StartSound();
  // 62 letters and one two-byte character make 64 bytes, one more than the 63 a name can hold. A
  // cut by bytes alone would leave half a character.
  const std::string names = "0 = \"Scout\"\n1 = \"" + std::string(62, 'a') + "\xB0\xA1\"\n";
  ASSERT_TRUE(gUnitTypeNames.LoadText(names.c_str()));
  const UnitBundleParts parts = Parts();
  AddMembers("VK7_09.QVC", {Bundle(parts), Bundle(parts)});
  const int32_t spritesBefore = 7;
  // Sprites already in the store shift the new ones, so a first index that wrongly counted from
  // zero would show.
  for (int i = 0; i < spritesBefore; ++i) ASSERT_GE(SpriteLoadFromMemory(BundleBytes(Sprite(9))), 0);

  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 0, 5));
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 1, 1));
  // Type 5 has no name line: it keeps its own; type 1's name is cut before
  // the double-byte character that would not fit.
  EXPECT_EQ(plat::FieldText(gUnitTypes[1].name), std::string(62, 'a'));
  EXPECT_EQ(gUnitTypes[5].hp, 250u);
  EXPECT_EQ(gUnitTypes[5].version, 100u);
  EXPECT_EQ(gUnitTypes[5].frameCount[0], 2);

  // Type 5 puts action 0 at 7 and 8 and action 3 at 9, so type 1 starts at 10.
  const int32_t firstSprites[UNIT_ACTION_COUNT] = {7, -1, -1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) EXPECT_EQ(gUnitFirstSprite[5][a], firstSprites[a]) << a;
  EXPECT_EQ(gUnitFirstSprite[1][0], 10);
  EXPECT_EQ(gUnitFirstSound[5][2], 0);
  EXPECT_EQ(gUnitFirstSound[5][4], 1);
  // Type 5 fills sound slots 0 to 2. Type 1 then has slot 3 for kind 2, and 4 and 5 for kind 4.
  EXPECT_EQ(gUnitFirstSound[1][4], 4);
  EXPECT_EQ(gUnitFirstSound[5][0], -1);
  EXPECT_EQ(Decoded(9), Pixels(5, 3, 3));
  EXPECT_EQ(SpriteSlot(9)->colourTable, 0);
  EXPECT_EQ(SpriteSlot(10)->colourTable, 1);
  EXPECT_EQ(gPaletteStore.palettes[1].entries[0].green, static_cast<uint8_t>(Palette(3)[1]));
  EXPECT_EQ(SlotSamples(0), Samples(5));
  EXPECT_EQ(SlotSamples(2), Samples(7));
  EXPECT_EQ(SlotSamples(5), Samples(7));
}

TEST_F(UnitTypesTest, EmptyAndRecordOnlyMembersRegisterNothing) {
  UnitTypeRecord record = UnitRecord();
  record.frameCount[0] = 3;  // not read: the record stands alone
  UnitBundleParts noFrames;
  noFrames.record = UnitRecord();
  noFrames.palette = Palette(1);
  // Member 0 is at the 19-byte limit for an empty type. Member 3 is one byte longer, yet too short
  // for a record, so it must be refused.
  AddMembers("VK7_09.QVC", {std::string(19, '\7'), std::string(plat::RecordBytes(record)), Bundle(noFrames),
                            std::string(20, '\7')});
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 0, 0));
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 1, 1));
  EXPECT_EQ(gUnitTypes[0].version, 0u);
  EXPECT_EQ(gUnitTypes[1].version, 0u);
  EXPECT_EQ(gUnitTypes[1].frameCount[0], 3);
  EXPECT_EQ(gSpriteStore.count, 0);
  EXPECT_EQ(gPaletteStore.count, 0);

  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 2, 2));
  EXPECT_EQ(gUnitTypes[2].version, 100u);
  EXPECT_EQ(gPaletteStore.count, 1) << "the palette is read though no frame follows";
  EXPECT_EQ(gSpriteStore.count, 0);

  EXPECT_FALSE(LoadUnitBundle("VK7_09.QVC", 3, 3));
}

TEST_F(UnitTypesTest, SoundsAreReadOnlyWhenSoundIsReadyAndAskedFor) {
  const std::string bundle = Bundle(Parts());
  AddMembers("VK7_09.QVC", {bundle, bundle.substr(0, bundle.size() - 1)});
  // No sound: a cut WAVE is never looked at.
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 1, 0));
  EXPECT_EQ(gUnitFirstSound[0][2], -1);

  StartSound();
  // Sound is ready by now, so the hook alone keeps the WAVEs out.
  gTypeLoaderHooks.readSounds = false;
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 0, 0));
  EXPECT_EQ(gSoundChannels.slotCount, 0);
  gTypeLoaderHooks.readSounds = true;
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 0, 0));
  EXPECT_EQ(gSoundChannels.slotCount, 3);
}

TEST_F(UnitTypesTest, ARefusedBundleLeavesTheTypeAndTheStoresAsTheyWere) {
  StartSound();
  const std::string good = Bundle(Parts());
  const size_t palette = sizeof(UnitTypeRecord);
  const size_t firstSprite = palette + 1024;
  std::string badSprite = good;
  badSprite[firstSprite + 32] ^= 0x40;
  // Dropping the palette's last byte moves everything after it, so the first sprite no longer
  // starts where the layout expects it.
  std::string badPalette = good.substr(0, firstSprite - 1) + good.substr(firstSprite);
  // The damage sits in the last part of the bundle, so the palette, the frames and the earlier
  // WAVEs are all good when it is refused.
  std::string badWave = good;
  badWave[good.size() - Wave(7).size() + 20] = 2;  // the last WAVE is not PCM
  AddMembers("VK7_09.QVC", {good, badSprite, badPalette, badWave, good.substr(0, 9000)});
  ASSERT_TRUE(LoadUnitBundle("VK7_09.QVC", 0, 4));
  // Member 0 has filled type 4, so a refused load has real data and real counts that it could
  // disturb.
  const UnitTypeRecord before = gUnitTypes[4];
  const int32_t sprites = gSpriteStore.count, palettes = gPaletteStore.count, sounds = gSoundChannels.slotCount;
  for (uint32_t member = 1; member <= 4; ++member) {
    SCOPED_TRACE(member);
    EXPECT_FALSE(LoadUnitBundle("VK7_09.QVC", member, 4));
    EXPECT_EQ(plat::RecordBytes(gUnitTypes[4]), plat::RecordBytes(before));
    EXPECT_EQ(gSpriteStore.count, sprites);
    EXPECT_EQ(gPaletteStore.count, palettes);
    EXPECT_EQ(gSoundChannels.slotCount, sounds);
  }
}

TEST_F(UnitTypesTest, LoadUnitTypesReadsAll170AndStopsAtAFailure) {
  int steps = 0;
  // A static pointer reaches the local counter, because a lambda with captures cannot become the
  // hook's function pointer.
  static int* stepCounter = nullptr;
  stepCounter = &steps;
  gTypeLoaderHooks.bootProgressStep = [] { ++*stepCounter; };
  std::vector<std::string> members(UNIT_TYPE_COUNT, std::string());
  members[96] = Bundle(Parts());
  AddMembers("VK7_09.QVC", members);
  ASSERT_TRUE(LoadUnitTypes());
  EXPECT_EQ(steps, UNIT_TYPE_COUNT);
  EXPECT_EQ(gUnitTypeOffsets[169], 169 * 9404);
  EXPECT_EQ(gUnitTypes[96].version, 100u);
  EXPECT_EQ(gUnitFirstSprite[96][3], 2);

  // An archive of 100 members: the 101st type cannot be read.
  std::filesystem::remove(dir_ / "VK7_09.QVC");
  // AddMembers appends, so the longer archive had to be removed before this one is written.
  members.resize(100);
  AddMembers("VK7_09.QVC", members);
  steps = 0;
  EXPECT_FALSE(LoadUnitTypes());
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(gArchiveReader.MemberIndex(), 100u);
}

}  // namespace
