/*
 * Checks the switch between standard and alternative death frames by decoding pixels, so it sees
 * what the sprite store really holds. The tests write two archives, load the types, toggle or
 * boot, and then look at the frames, the sprite-set word and the number of setup writes. Standard
 * sprites use seeds 1 to 4 and alternative ones 50 and up, which tells the sets apart.
 */
#include "world/types/unit_sprite_set.h"

#include <gtest/gtest.h>

#include "world/records/unit_bundle.h"
#include "world/types/tests/types_fixture.h"

namespace {

using namespace record_test;
using types_test::TypesTest;

// At file scope because the hook is a plain function pointer and its lambda cannot capture. The
// fixture zeroes it, since it outlives a single test.
int gSetupWrites = 0;

class UnitSpriteSetTest : public TypesTest {
 protected:
  UnitSpriteSetTest() {
    gSetupWrites = 0;
    // The base constructor has already reset the hooks, so what is set here stands.
    gTypeLoaderHooks.spriteSetWord = &word_;
    gTypeLoaderHooks.setupDataWrite = [] {
      ++gSetupWrites;
      return true;
    };
  }

  // Types 96 and 98 have death frames (one and two); 97 is listed but empty,
  // or with `recordOnly97` a bundle of the record alone that counts one
  // death frame of its own in the set.
  void WriteArchives(int alternativeFrames = 3, bool recordOnly97 = false) {
    std::vector<std::string> units(UNIT_TYPE_COUNT);
    UnitBundleParts a;
    a.record = UnitRecord();
    a.palette = Palette(1);
    a.frames[0] = {Sprite(1)};
    a.frames[3] = {Sprite(2)};
    UnitBundleParts b = a;
    b.frames[3] = {Sprite(3, 4, 4), Sprite(4, 2, 9)};
    EXPECT_FALSE(UnitBundleWrite(a, units[96]));
    EXPECT_FALSE(UnitBundleWrite(b, units[98]));
    if (recordOnly97) {
      UnitTypeRecord only = UnitRecord();
      only.frameCount[3] = 1;
      units[97] = std::string(plat::RecordBytes(only));
    }
    AddMembers("VK7_09.QVC", units);
    std::vector<std::string> alternative = {"; alternative death frames\n96 = \"Yes\"\n97 = \"yes\"\n98 = \"YES\"\n"};
    // With the default three, member 1 is type 96's frame and members 2 and 3 are type 98's. The
    // 30 by 3 size differs from every standard frame, so entries must also change size.
    for (int i = 0; i < alternativeFrames; ++i) alternative.push_back(Sprite(50 + i, 30, 3));
    AddMembers("VK7_20.QVC", alternative);
  }

  std::vector<uint8_t> DeathPixels(int32_t type, int32_t i) { return Decoded(gUnitFirstSprite[type][3] + i); }

  uint32_t word_ = SPRITE_SET_STANDARD;
};

TEST_F(UnitSpriteSetTest, TwoTogglesRestoreTheStandardFrames) {
  WriteArchives();
  ASSERT_TRUE(LoadUnitTypes());
  ASSERT_EQ(DeathPixels(96, 0), Pixels(5, 3, 2));

  ASSERT_TRUE(UnitSpriteSetToggle());
  EXPECT_EQ(word_, 0u);
  EXPECT_EQ(gSetupWrites, 1);
  EXPECT_EQ(DeathPixels(96, 0), Pixels(30, 3, 50));
  EXPECT_EQ(DeathPixels(98, 0), Pixels(30, 3, 51));
  EXPECT_EQ(DeathPixels(98, 1), Pixels(30, 3, 52));
  EXPECT_EQ(Decoded(gUnitFirstSprite[96][0]), Pixels(5, 3, 1)) << "other actions stay";
  // Type 96 registered palette 0 and type 98 palette 1.
  EXPECT_EQ(SpriteSlot(gUnitFirstSprite[98][3])->colourTable, 1) << "the entry keeps its palette";

  ASSERT_TRUE(UnitSpriteSetToggle());
  EXPECT_EQ(word_, SPRITE_SET_STANDARD);
  EXPECT_EQ(gSetupWrites, 2);
  EXPECT_EQ(DeathPixels(96, 0), Pixels(5, 3, 2));
  EXPECT_EQ(DeathPixels(98, 0), Pixels(4, 4, 3));
  EXPECT_EQ(DeathPixels(98, 1), Pixels(2, 9, 4));
}

TEST_F(UnitSpriteSetTest, AListedTypeWithoutFramesPassesOverItsMembers) {
  WriteArchives(4, true);
  ASSERT_TRUE(LoadUnitTypes());
  ASSERT_EQ(gUnitFirstSprite[97][3], -1);
  ASSERT_TRUE(UnitSpriteSetToggle());
  EXPECT_EQ(DeathPixels(96, 0), Pixels(30, 3, 50));
  EXPECT_EQ(DeathPixels(98, 0), Pixels(30, 3, 52));  // member 2 belongs to type 97
  EXPECT_EQ(DeathPixels(98, 1), Pixels(30, 3, 53));
}

TEST_F(UnitSpriteSetTest, AFailedToggleChangesNoFrameAndKeepsTheWord) {
  WriteArchives(2);  // type 98's second frame is missing
  ASSERT_TRUE(LoadUnitTypes());
  // Members 1 and 2 exist but member 3 does not, so reading fails before any store entry is
  // replaced.
  EXPECT_FALSE(UnitSpriteSetToggle());
  EXPECT_EQ(word_, SPRITE_SET_STANDARD);
  EXPECT_EQ(gSetupWrites, 0);
  EXPECT_EQ(DeathPixels(96, 0), Pixels(5, 3, 2));
  EXPECT_EQ(DeathPixels(98, 0), Pixels(4, 4, 3));
}

TEST_F(UnitSpriteSetTest, BootAppliesTheAlternativeSetOnlyWhenTheWordAsksAndTheEditorNever) {
  WriteArchives();
  word_ = 0;
  ASSERT_TRUE(LoadUnitTypes());
  EXPECT_EQ(DeathPixels(96, 0), Pixels(30, 3, 50));
  EXPECT_EQ(word_, 0u);
  EXPECT_EQ(gSetupWrites, 0);

  // ResetAll clears the hooks too, so the word must be handed in again. It is still 0, which
  // leaves applySpriteSet alone to hold the alternative set back.
  ResetAll();
  gTypeLoaderHooks.spriteSetWord = &word_;
  gTypeLoaderHooks.applySpriteSet = false;
  ASSERT_TRUE(LoadUnitTypes());
  EXPECT_EQ(DeathPixels(96, 0), Pixels(5, 3, 2));
}

}  // namespace
