/*
 * Loads whole pages from an archive into the shared palette, sprite and sound stores and checks
 * that freeing them puts the stores back. A page notes each store's count as its mark when it
 * loads, adds its own entries above that, and drops them when freed, so nested pages must be freed
 * in reverse order. Snapshots of the stores taken before and after show whether a free or a
 * refused load left anything behind. Sound has to be started before the load, since without it
 * WAVE chunks are skipped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "w95_lib/ui_page/tests/ui_page_fixtures.h"

namespace {

using namespace ui_page_test;

class UiPageLoadTest : public UiPageTest {};

// What the stores hold: the counts, and each slot's data address.
struct StoreSnapshot {
  int32_t palettes, sprites, sounds;
  std::vector<const uint8_t*> spriteData;
  std::vector<const void*> soundBuffers;
  // The vectors compare address by address, so a slot freed and filled again elsewhere counts as a
  // change even when the counts agree. Palettes are compared by count alone.
  bool operator==(const StoreSnapshot&) const = default;
};

StoreSnapshot Snapshot() {
  StoreSnapshot s{gPaletteStore.count, gSpriteStore.count, gSoundChannels.slotCount, {}, {}};
  for (int32_t i = 0; i < gSpriteStore.count; ++i) s.spriteData.push_back(gSpriteStore.data[i].get());
  for (int32_t i = 0; i < gSoundChannels.slotCount; ++i) s.soundBuffers.push_back(gSoundChannels.slots[i].get());
  return s;
}

// The state both after a free and after a failed load. The marks go to -1 because 0 is a valid
// mark, the one a page gets when a store is empty.
void ExpectEmpty(const UiPage& page) {
  EXPECT_TRUE(page.controls.empty());
  EXPECT_EQ(page.controlCount, 0);
  EXPECT_EQ(page.pressedControl, -1);
  EXPECT_EQ(page.paletteMark, -1);
  EXPECT_EQ(page.spriteMark, -1);
  EXPECT_EQ(page.soundMark, -1);
  EXPECT_EQ(page.rawBlockCount, 0);
  EXPECT_EQ(page.sliderActive, 0);
}

TEST_F(UiPageLoadTest, DemoPageLoadsWithSound) {
  StartSound();
  // Something loaded before the page: the page's numbers start above it.
  ASSERT_EQ(PaletteLoadFromMemory(AsSpan(Palette())), 0);
  ASSERT_EQ(SpriteLoadFromMemory(AsSpan(SolidSprite(2, 2, 1))), 0);
  UiPage page;
  LoadDemo(page);
  EXPECT_EQ(page.controlCount, kDemoControls);
  // Two palettes, 13 sprites, two WAVEs and two movies make 19 chunks.
  EXPECT_EQ(page.chunkCount, 2 + kDemoSprites + 2 + 2);
  // One palette and one sprite were there before, so those marks are 1; no sound was, so that mark
  // is 0.
  EXPECT_EQ(page.paletteMark, 1);
  EXPECT_EQ(page.spriteMark, 1);
  EXPECT_EQ(page.soundMark, 0);
  EXPECT_EQ(page.paletteCount, 2);
  EXPECT_EQ(page.spriteCount, kDemoSprites);
  EXPECT_EQ(page.soundCount, 2);
  EXPECT_EQ(page.rawBlockCount, 2);
  EXPECT_EQ(page.rawBlocks[0].size(), movieHeld_.size());
  EXPECT_EQ(gSpriteStore.count, 1 + kDemoSprites);
  EXPECT_EQ(gPaletteStore.count, 3);
  EXPECT_EQ(gSoundChannels.slotCount, 2);
  // Sprites take the palette chunk before them as their colour table.
  EXPECT_EQ(SpriteSlot(page.spriteMark + kSpriteHover)->colourTable, 1);
  // The thumb is page sprite 9, hence slot 10, and follows the page's second palette: mark 1 + 1 =
  // table 2. The hover sprite, slot 3, follows the first and has table 1.
  EXPECT_EQ(SpriteSlot(page.spriteMark + kSpriteThumb)->colourTable, 2);
  // WAVE chunks become static buffers.
  EXPECT_TRUE(gSoundChannels.bufferFlags & plat::DSBCAPS_STATIC);
  // The address fields keep their file values; no movie is open yet.
  EXPECT_EQ(page.controls[kHeldMovie].animation, 0u);
  EXPECT_EQ(page.controls[kHeldMovie].animationData, 0u);
  EXPECT_FALSE(page.animations[kHeldMovie].movie);
  EXPECT_FALSE(gArchiveReader.IsOpen());

  UiPageFree(page);
  ExpectEmpty(page);
  // Only what lies above the marks goes: 14 sprites fall to 1 and 3 palettes to 1.
  EXPECT_EQ(gSpriteStore.count, 1);
  EXPECT_EQ(gPaletteStore.count, 1);
  EXPECT_EQ(gSoundChannels.slotCount, 0);
}

TEST_F(UiPageLoadTest, DemoPageLoadsWithoutSound) {
  UiPage page;
  LoadDemo(page);
  EXPECT_EQ(page.soundCount, 0) << "WAVE chunks are passed over by their size";
  EXPECT_EQ(page.spriteCount, kDemoSprites) << "the chunks after the WAVEs load as well";
  EXPECT_EQ(page.paletteCount, 2);
  EXPECT_EQ(page.rawBlockCount, 2);
  EXPECT_EQ(gSoundChannels.slotCount, 0);
  // This block lies behind both skipped WAVEs, so a skip of the wrong length would have misread
  // the chunk heads on the way here.
  EXPECT_EQ(std::string(page.rawBlocks[1].begin(), page.rawBlocks[1].end()), movieLoop_);
}

TEST_F(UiPageLoadTest, PagesFreedInReverseLeaveTheStoresAsTheyWere) {
  StartSound();
  ASSERT_EQ(PaletteLoadFromMemory(AsSpan(Palette())), 0);
  ASSERT_EQ(SpriteLoadFromMemory(AsSpan(SolidSprite(2, 2, 1))), 0);
  ASSERT_EQ(SpriteLoadFromMemory(AsSpan(SolidSprite(3, 2, 1))), 1);
  // Takes a slot so that the sound marks start above 0 too: 1 for the outer page and 2 for the
  // inner.
  ASSERT_EQ(SoundAllocSlot(), 0);
  const StoreSnapshot before = Snapshot();

  const std::string small = UiPageWrite(
      std::vector<UiControl>{UiControlBlank()},
      std::vector<UiPageChunk>{{UI_CHUNK_PALETTE, Palette(1)}, {UI_CHUNK_WAVE, Wave(5)}, {UI_CHUNK_SPRITE, SolidSprite(4, 4, 3)}});
  AddPage(small);  // member 0
  // LoadDemo can't be used here, as it loads member 0 and the demo page is member 1.
  movieHeld_ = MovieBytes(dir_.path(), 3);
  movieLoop_ = MovieBytes(dir_.path(), 2);
  AddPage(DemoPage(movieHeld_, movieLoop_));  // member 1

  UiPage outer, inner;
  ASSERT_TRUE(UiPageLoadEntry(outer, kArchive, 0));
  const StoreSnapshot withOuter = Snapshot();
  EXPECT_EQ(withOuter.sprites, before.sprites + 1);
  EXPECT_EQ(withOuter.sounds, before.sounds + 1);
  ASSERT_TRUE(UiPageLoadEntry(inner, kArchive, 1));
  EXPECT_EQ(inner.spriteMark, outer.spriteMark + 1);
  EXPECT_EQ(inner.paletteMark, outer.paletteMark + 1);
  EXPECT_EQ(inner.soundMark, outer.soundMark + 1);
  // The inner page's movie is open when it is freed.
  UiPageDraw(inner, nullptr);
  // Loading opens no movie; the draw did. Without this check the free below might have no open
  // movie to deal with.
  ASSERT_TRUE(inner.animations[kHeldMovie].movie);

  UiPageFree(inner);
  // Freeing the inner page must leave the outer page's entries at the same addresses, not just
  // restore the counts.
  EXPECT_EQ(Snapshot(), withOuter);
  UiPageFree(outer);
  EXPECT_EQ(Snapshot(), before);
  // Freeing again, and the destructors, change nothing.
  UiPageFree(outer);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(UiPageLoadTest, TheDestructorFrees) {
  const int32_t sprites = gSpriteStore.count;
  {
    UiPage page;
    LoadDemo(page);
    // Makes sure the page did add sprites; otherwise the check after the block would prove
    // nothing.
    EXPECT_GT(gSpriteStore.count, sprites);
  }
  EXPECT_EQ(gSpriteStore.count, sprites);
}

// Crafted pages: each either refused with the stores as they were, or loaded
// with what it names made safe.
struct Crafted {
  const char* name;
  // A function rather than the bytes, so that the page is built inside the running test and not
  // while the cases are registered.
  std::string (*make)();
  bool withSound;
  bool loads;
};

std::string ElevenMovies() {
  return UiPageWrite(std::vector<UiControl>{UiControlBlank()},
                     std::vector<UiPageChunk>(11, UiPageChunk{UI_CHUNK_RAW, "movie"}));
}
// The sprite before the unknown chunk loads first, so the refusal also has to take it out of the
// store again.
std::string UnknownChunk() {
  static const std::string sprite = SolidSprite(4, 4, 1);
  return UiPageWrite(std::vector<UiControl>{UiControlBlank()},
                     std::vector<UiPageChunk>{{UI_CHUNK_SPRITE, sprite}, {7, "what"}});
}
// The last sprite is one byte short, and a palette and a good sprite are already in the stores
// when it fails.
std::string SpriteAfterGoodOnes() {
  static const std::string good = SolidSprite(4, 4, 1);
  static const std::string bad = good.substr(0, good.size() - 1);
  return UiPageWrite({}, std::vector<UiPageChunk>{{UI_CHUNK_PALETTE, Palette()}, {UI_CHUNK_SPRITE, good},
                                                  {UI_CHUNK_SPRITE, bad}});
}
// Refused only when sound runs. Without it the chunk is passed over by its size and its content is
// not looked at, so the page loads.
std::string BrokenWave() {
  static const std::string palette = Palette(), sprite = SolidSprite(4, 4, 1);
  return UiPageWrite({}, std::vector<UiPageChunk>{{UI_CHUNK_PALETTE, palette},
                                                  {UI_CHUNK_SPRITE, sprite},
                                                  {UI_CHUNK_WAVE, "RIFF, but not a sound"}});
}
// The chunk is cut by one 16-bit sample while the WAVE's own header still counts all 100. Trusting
// that header would read two bytes into the next chunk's head.
std::string WaveLongerThanItsChunk() {
  static const std::string wave = Wave(100);
  return UiPageWrite({}, std::vector<UiPageChunk>{{UI_CHUNK_WAVE, std::string_view(wave).substr(0, wave.size() - 2)},
                                                  {UI_CHUNK_RAW, "the bytes after it"}});
}
// Two controls need 8 + 2 * 676 = 1360 bytes; 700 hold the first and 16 bytes of the second.
std::string ShortMember() { return UiPageWrite(std::vector<UiControl>(2, UiControlBlank()), {}).substr(0, 700); }
// Every flag is set, and the sprite, sound and raw block numbers name things this page does not
// hold. The slider range is 0 and the text has no terminator. The empty WAVE makes the page fail
// when sound runs, so drawing and tracking are tried only without it.
std::string WildNumbers() {
  UiControl c = UiControlBlank();
  std::memset(c.text, 'x', sizeof c.text);
  c.textLimit = 100000;
  c.flags = 0xFFFFFFFF;
  c.spriteNormal = 5;
  c.soundPress = 40;
  c.animationBlock = 3;
  c.sliderRange = 0;
  return UiPageWrite(std::vector<UiControl>{c}, std::vector<UiPageChunk>{{UI_CHUNK_WAVE, ""}});
}

// UiPageTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UiPageCraftedTest : public UiPageTest, public ::testing::WithParamInterface<Crafted> {};

TEST_P(UiPageCraftedTest, IsRefusedOrMadeSafe) {
  const Crafted& k = GetParam();
  if (k.withSound) StartSound();
  // Puts something in the store first, so that a load that fails by clearing everything is
  // noticed.
  ASSERT_EQ(SpriteLoadFromMemory(AsSpan(SolidSprite(2, 2, 1))), 0);
  const StoreSnapshot before = Snapshot();
  AddPage(k.make());
  UiPage page;
  EXPECT_EQ(UiPageLoadEntry(page, kArchive, 0), k.loads);
  EXPECT_EQ(gArchiveReader.MemberIndex(), 0u) << "the reader names the page for the fatal report";
  EXPECT_FALSE(gArchiveReader.IsOpen());
  if (!k.loads) {
    ExpectEmpty(page);
    EXPECT_EQ(Snapshot(), before);
    return;
  }
  for (const UiControl& c : page.controls) {
    EXPECT_LT(std::strlen(c.text), 512u);
    EXPECT_LE(c.textLimit, 512);
  }
  // Whatever the controls name, drawing and tracking stay inside the page.
  PointerAt(5, 5);
  Button(kMouseLeftDown, 0, 0);
  // More steps than queued events, so that some of them run with no new input.
  for (int i = 0; i < 3; ++i) Track(page);
  Char('a');
  Button(kMouseLeftUp, 0, 0);
  for (int i = 0; i < 3; ++i) Track(page);
  UiPageDraw(page, nullptr);
  UiPageFree(page);
  EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, UiPageCraftedTest,
    ::testing::Values(Crafted{"ElevenRawBlocks", ElevenMovies, false, false},
                      Crafted{"UnknownChunkType", UnknownChunk, false, false},
                      Crafted{"BrokenSprite", SpriteAfterGoodOnes, false, false},
                      Crafted{"BrokenWaveWithSound", BrokenWave, true, false},
                      Crafted{"BrokenWaveWithoutSound", BrokenWave, false, true},
                      Crafted{"WaveLongerThanItsChunk", WaveLongerThanItsChunk, true, false},
                      Crafted{"ControlsCutShort", ShortMember, false, false},
                      Crafted{"WildNumbers", WildNumbers, false, true},
                      Crafted{"WildNumbersWithSound", WildNumbers, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPageLoadTest, MissingMemberFails) {
  AddPage(UiPageWrite(std::vector<UiControl>{UiControlBlank()}, {}));
  UiPage page;
  EXPECT_FALSE(UiPageLoadEntry(page, kArchive, 4));
  // The index asked for is kept even though the archive has only member 0.
  EXPECT_EQ(gArchiveReader.MemberIndex(), 4u);
  ExpectEmpty(page);
  EXPECT_FALSE(UiPageLoadEntry(page, "VK7_99.QVC", 0));
}

TEST_F(UiPageLoadTest, CentreMovesEveryControlByControlZerosOffset) {
  UiPage page;
  LoadDemo(page);
  // A copy, because centring changes the controls in place.
  const std::vector<UiControl> before = page.controls;
  UiPageCentre(page, 800, 600);
  for (size_t i = 0; i < before.size(); ++i) {
    // Control 0 spans 399 by 299, and each half is cut down separately: 800 / 2 - 399 / 2 = 400 -
    // 199 = 201, and 300 - 149 = 151. Halving the difference instead would give 200 and 150.
    EXPECT_EQ(page.controls[i].left, before[i].left + 201);
    EXPECT_EQ(page.controls[i].right, before[i].right + 201);
    EXPECT_EQ(page.controls[i].top, before[i].top + 151);
    EXPECT_EQ(page.controls[i].bottom, before[i].bottom + 151);
  }
  // Halves are integer halves: a 101-pixel control 0 on a 640 x 480 screen.
  page.controls[0].left = 10;
  page.controls[0].right = 111;
  page.controls[0].top = 0;
  page.controls[0].bottom = 0;
  UiPageCentre(page, 640, 480);
  // 320 - 101 / 2 = 320 - 50 = 270. The old left edge of 10 drops out, as control 0 is placed and
  // not merely shifted by that amount.
  EXPECT_EQ(page.controls[0].left, 270);
  EXPECT_EQ(page.controls[0].top, 240);
  UiPage empty;
  // With no controls there is no control 0 to measure by; the call only has to return.
  UiPageCentre(empty, 800, 600);
}

}  // namespace
