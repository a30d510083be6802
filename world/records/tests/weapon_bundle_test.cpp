/*
 * Checks the weapon bundle writer and parser for the two kinds that share the format, weapon and
 * magic, which differ in when a palette is present. A table of part counts is written, measured
 * and parsed back, with each span compared to the file it came from. A second test feeds short,
 * cut and mislabelled bytes to the parser and broken records to the writer. Parts builds the input
 * for both.
 */
#include "world/records/weapon_bundle.h"

#include <gtest/gtest.h>

#include "world/records/tests/record_fixtures.h"

namespace {

using namespace record_test;

// Sprites and WAVEs are numbered from 1 in list order. The record's counts are not set here, so
// the counts read back later show that the writer filled them.
WeaponBundleParts Parts(int frames, int sounds, bool palette) {
  WeaponBundleParts p;
  p.record = WeaponRec();
  for (int i = 0; i < frames; ++i) p.frames.push_back(Sprite(i + 1));
  for (int i = 0; i < sounds; ++i) p.sounds.push_back(Wave(i + 1));
  if (palette) p.palette = Palette(7);
  return p;
}

// The parts to build for one kind, then what the writer must make of them.
struct Case {
  const char* what;
  WeaponBundleKind kind;
  int frames, sounds;
  bool palette;
  BundleError error;   // of the writer
  size_t paletteBytes;  // in the bundle written
};

TEST(WeaponBundle, PaletteOnlyWithFramesForWeaponsAndAlwaysForMagic) {
  const Case cases[] = {
      {"weapon with frames", WeaponBundleKind::kWeapon, 2, 1, true, BundleError::kNone, 1024},
      {"weapon without frames drops its palette", WeaponBundleKind::kWeapon, 0, 1, true, BundleError::kNone, 0},
      {"weapon without media", WeaponBundleKind::kWeapon, 0, 0, false, BundleError::kNone, 0},
      {"weapon frames without palette", WeaponBundleKind::kWeapon, 1, 0, false, BundleError::kNoPalette, 0},
      {"magic without frames", WeaponBundleKind::kMagic, 0, 1, true, BundleError::kNone, 1024},
      {"magic without palette", WeaponBundleKind::kMagic, 0, 0, false, BundleError::kNoPalette, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WeaponBundleParts parts = Parts(c.frames, c.sounds, c.palette);
    std::string bundle;
    ASSERT_EQ(WeaponBundleWrite(parts, c.kind, bundle).error, c.error);
    // A refused row has produced no bundle, so there is nothing to measure or parse.
    if (c.error != BundleError::kNone) continue;
    // Uses the palette bytes expected in the bundle, not those handed in: a weapon with no frames
    // and one WAVE comes to the record plus that WAVE, although a palette was given.
    size_t expected = sizeof(WeaponRecord) + c.paletteBytes;
    for (const auto& f : parts.frames) expected += f.size();
    for (const auto& w : parts.sounds) expected += w.size();
    EXPECT_EQ(bundle.size(), expected);

    WeaponBundleLayout layout;
    ASSERT_FALSE(WeaponBundleParse(BundleBytes(bundle), c.kind, true, layout));
    EXPECT_EQ(layout.record.frameCount, c.frames);
    EXPECT_EQ(layout.record.soundCount, c.sounds);
    EXPECT_EQ(layout.hasPalette, c.paletteBytes != 0);
    ASSERT_EQ(layout.frames.size(), parts.frames.size());
    for (size_t i = 0; i < parts.frames.size(); ++i) {
      // Spans are offsets from the start of the bundle, so they index it directly.
      EXPECT_EQ(bundle.substr(layout.frames[i].offset, layout.frames[i].size), parts.frames[i]);
    }
    ASSERT_EQ(layout.sounds.size(), parts.sounds.size());
    for (size_t i = 0; i < parts.sounds.size(); ++i) {
      EXPECT_EQ(bundle.substr(layout.sounds[i].offset, layout.sounds[i].size), parts.sounds[i]);
    }
  }
}

TEST(WeaponBundle, ParseRefusesWhatTheLoadersCannotRead) {
  WeaponBundleLayout layout;
  // The limit lies where it does for unit bundles: 19 bytes is an empty member, 20 is a record cut
  // short.
  EXPECT_FALSE(WeaponBundleParse(BundleBytes(std::string(19, '\1')), WeaponBundleKind::kWeapon, true, layout));
  EXPECT_TRUE(layout.empty);
  EXPECT_EQ(WeaponBundleParse(BundleBytes(std::string(20, '\1')), WeaponBundleKind::kWeapon, true, layout).error,
            BundleError::kShort);

  std::string bundle;
  ASSERT_FALSE(WeaponBundleWrite(Parts(0, 1, false), WeaponBundleKind::kWeapon, bundle));
  // The same bytes as a magic: the palette is read from the WAVE and what
  // follows, which is too short for it.
  EXPECT_EQ(WeaponBundleParse(BundleBytes(bundle), WeaponBundleKind::kMagic, true, layout).error,
            BundleError::kPalette);

  WeaponBundleParts p = Parts(1, 0, true);
  p.record.hitFrames = 129;
  EXPECT_EQ(WeaponBundleWrite(p, WeaponBundleKind::kWeapon, bundle).error, BundleError::kRecord);
  // Built afresh before each fault, so that an earlier one cannot cause the refusal being tested.
  p = Parts(1, 0, true);
  for (int i = 0; i < 16; ++i) p.record.hitSounds[i] = 0;
  EXPECT_STREQ(WeaponBundleWrite(p, WeaponBundleKind::kWeapon, bundle).field, "hitSounds");
  // The list at 0x838 is never read: any contents pass.
  p = Parts(1, 0, true);
  // The same fill that was refused in hitSounds just above.
  for (int i = 0; i < 16; ++i) p.record.moveSounds[i] = 0;
  EXPECT_FALSE(WeaponBundleWrite(p, WeaponBundleKind::kWeapon, bundle));
  p = Parts(1, 0, true);
  p.record.moveBlit = 10;
  EXPECT_STREQ(WeaponBundleWrite(p, WeaponBundleKind::kWeapon, bundle).field, "moveBlit");

  // Two sprites and no sounds, so the byte removed next is the last one of the second sprite. The
  // fault is therefore reported at index 1, counted from 0, even with sounds left out.
  ASSERT_FALSE(WeaponBundleWrite(Parts(2, 0, true), WeaponBundleKind::kWeapon, bundle));
  bundle.pop_back();
  const BundleIssue cut = WeaponBundleParse(BundleBytes(bundle), WeaponBundleKind::kWeapon, false, layout);
  EXPECT_EQ(cut.error, BundleError::kSprite);
  EXPECT_EQ(cut.index, 1);
}

}  // namespace
