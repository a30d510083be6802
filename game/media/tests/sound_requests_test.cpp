// The sound requests and their flush, heard through the mixer without a
// device: slots of one constant level, the mix read back and measured.
#include "game/media/sound_requests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/media/sound_effects.h"
#include "game/media/tests/media_test_support.h"
#include "game/render/render_screen.h"
#include "game/shell/setup/setup_data.h"
#include "platform/sound/mixer.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/wave_format/wave_format.h"
#include "world/fog/fog_grids.h"
#include "world/services/map_view.h"
#include "world/state/map_properties_block.h"
#include "world/units/unit_pool.h"

namespace {

// Slots and mixer share one rate, so the level comes through without resampling.
constexpr uint32_t kRate = 44100;
constexpr int16_t kLevel = 1000;
constexpr int32_t kSound = 40;
// Units are named by the byte offset of their record; this is record 5 of the pool.
constexpr uint32_t kUnit = 5 * UNIT_RECORD_SIZE;

class SoundRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    media_test::StartManualSound(kRate);
    // Loads slots 0-40, each a second long, so kSound is the last loaded number and 41 the first
    // without a sound.
    media_test::LoadLevelSlots(kSound + 1, kRate, kLevel, kRate);
    gSoundEnabled = true;
    gSetupData.effectsAttenuation = 0;
    SoundRequestsClear();
    // With the half sizes below, the view's centre lies at map pixel 1400, 2300.
    gViewX = 1000;
    gViewY = 2000;
    gViewSpan.halfWidth = 400;
    gViewSpan.halfHeight = 300;
    gMapProperties.width = gMapProperties.height = 128;
    FogGridsClear();
  }
  void TearDown() override {
    SoundShutdown();
    gSoundEnabled = false;
    SoundRequestsClear();
    // The pool is global, so the record the placement test moves is reset for later tests.
    gUnitPool[5] = UnitRecord{};
  }

  // The first stereo frame of the next mix.
  static std::pair<int, int> Heard() {
    std::vector<int16_t> out(2 * 64);
    SoundMixer()->Mix(out.data(), 64);
    return {out[0], out[1]};
  }
  static void See(int32_t x, int32_t y) { gFogGrid1[MapCellIndex(x / 32, y / 32)] |= FOG_VISIBLE; }
  // Hundredths of a decibel to an amplitude factor: -300 is 3 dB down, 10 to the power -0.15,
  // about 0.708.
  static double Gain(int32_t volume) { return std::pow(10.0, volume / 2000.0); }
};

TEST_F(SoundRequestsTest, TheSeventeenVolumesByAttenuation) {
  for (int32_t index = 0; index < 17; ++index) {
    // The lowest attenuation of each table step; one less must fall to the entry before it. Entry
    // 1 starts at -9375, and -9376 still gives entry 0.
    const int32_t a = index * 625 - 10000;
    EXPECT_EQ(AttenuationVolume(a), kAttenuationVolumes[index]) << "attenuation " << a;
    if (index > 0) {
      EXPECT_EQ(AttenuationVolume(a - 1), kAttenuationVolumes[index - 1]) << "attenuation " << a - 1;
    }
  }
  EXPECT_EQ(kAttenuationVolumes[14], -100);
  EXPECT_EQ(kAttenuationVolumes[15], 0);
  EXPECT_EQ(EffectsLevelForSlider(0), -10000);
  EXPECT_EQ(EffectsLevelForSlider(7), -5334);
  EXPECT_EQ(EffectsLevelForSlider(15), 0);
}

TEST_F(SoundRequestsTest, TheLouderRequestOfATickPlaysOnce) {
  // -800 falls on entry 14, volume -100, and -100 on entry 15, volume 0. Playing both would give
  // nearly twice the level.
  RequestSound(kSound, -800, 0);
  RequestSound(kSound, -100, 0);
  FlushSoundRequests();
  EXPECT_NEAR(Heard().first, kLevel * Gain(0), kLevel * 0.01) << "one play at volume 0, not two";
  EXPECT_EQ(Heard().first, kLevel);
  // The first voice would sound for a second; restarting drops it, so the quieter request is heard
  // alone. Its level is about 989, and the tolerance of 10 still tells it from 1,000.
  SoundShutdown();
  SetUp();
  RequestSound(kSound, -800, 0);
  FlushSoundRequests();
  EXPECT_NEAR(Heard().first, kLevel * Gain(-100), kLevel * 0.01);
}

TEST_F(SoundRequestsTest, AnEquallyLoudLaterRequestKeepsTheFirstPan) {
  RequestSound(kSound, -1000, -300);
  RequestSound(kSound, -1000, 500);
  EXPECT_EQ(gSoundRequests[kSound].pan, -300);
  RequestSound(kSound, 0, 500);
  EXPECT_EQ(gSoundRequests[kSound].pan, 500);
}

TEST_F(SoundRequestsTest, EdgesOfTheAttenuation) {
  struct Case {
    int32_t attenuation, effects;
    bool queued;
    int32_t volume;
  } cases[] = {{0, 0, true, 0}, {-9999, 0, true, -10000}, {-10000, 0, false, 0},
               {-1, -9999, false, 0}, {-4375, -4375, true, -3500}};
  for (const Case& c : cases) {
    SoundRequestsClear();
    gSetupData.effectsAttenuation = c.effects;
    RequestSound(kSound, c.attenuation, 0);
    EXPECT_EQ(gSoundRequests[kSound].queued != 0, c.queued) << c.attenuation << " with " << c.effects;
    if (c.queued) {
      EXPECT_EQ(gSoundRequests[kSound].volume, c.volume) << c.attenuation;
    }
  }
}

TEST_F(SoundRequestsTest, NumbersOutsideTheTableOrUnloadedDoNothing) {
  // 809 is inside the request table but not loaded; 810 is the first number past the table.
  for (int32_t sound : {-1, kSound + 1, 809, 810, 100000}) {
    RequestSound(sound, 0, 0);
    PlaySoundNow(sound, 0, 0);
  }
  for (const SoundRequest& r : gSoundRequests) EXPECT_EQ(r.queued, 0u);
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 0u);
  gSoundEnabled = false;
  RequestSound(kSound, 0, 0);
  EXPECT_EQ(gSoundRequests[kSound].queued, 0u);
}

TEST_F(SoundRequestsTest, PlacementByTheViewCentre) {
  UnitRecord& u = gUnitPool[5];
  struct Case {
    const char* name;
    int32_t dx, dy;
    bool seen;
    SoundPlace place;
  } cases[] = {{"right and above", 100, -300, true, {-2400, 100}},
               {"centre", 0, 0, true, {0, 0}},
               {"1,250 px left", -1250, 0, true, {-10000, -1250}},
               {"out of sight", 10, 10, false, {-10000, 0}}};
  for (const Case& c : cases) {
    FogGridsClear();
    u.x = gViewX + 400 + c.dx;
    u.y = gViewY + 300 + c.dy;
    if (c.seen) See(u.x, u.y);
    const SoundPlace unit = SoundPlaceForUnit(kUnit);
    const SoundPlace point = SoundPlaceForPoint(u.x, u.y);
    EXPECT_EQ(unit.attenuation, c.place.attenuation) << c.name;
    EXPECT_EQ(unit.pan, c.place.pan) << c.name;
    EXPECT_EQ(point.attenuation, c.place.attenuation) << c.name;
    EXPECT_EQ(point.pan, c.place.pan) << c.name;
  }
  u.x = gViewX + 500;
  u.y = gViewY;
  See(u.x, u.y);
  RequestUnitSound(kSound, kUnit);
  // 300 pixels above the centre make -2400, and 7600 / 625 is 12.
  EXPECT_EQ(gSoundRequests[kSound].volume, -300) << "index 12";
}

TEST_F(SoundRequestsTest, PointsOffTheMapAreSilent) {
  // Every cell is made visible, so silence can come only from the map's bounds.
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) gFogGrid1[i] = FOG_VISIBLE;
  for (auto [x, y] : {std::pair{-1, 10}, {10, -1}, {128 * 32, 10}, {10, 128 * 32}}) {
    const SoundPlace p = SoundPlaceForPoint(x, y);
    EXPECT_EQ(p.attenuation, SOUND_SILENT) << x << ", " << y;
    EXPECT_EQ(p.pan, 0);
  }
  // Puts the view's centre exactly on pixel 4095, 10, where a point that counts as on the map has
  // attenuation 0.
  gViewX = 128 * 32 - 1 - 400;
  gViewY = 10 - 300;
  EXPECT_EQ(SoundPlaceForPoint(128 * 32 - 1, 10).attenuation, 0) << "the last cell of the map";
}

TEST_F(SoundRequestsTest, ThePanLowersTheFarChannel) {
  RequestSound(kSound, 0, -300);
  FlushSoundRequests();
  const auto [left, right] = Heard();
  EXPECT_NEAR(left, kLevel, kLevel * 0.01);
  // A pan to the left leaves the left channel full and lowers the right by 300 hundredths of a
  // decibel, to about 708.
  EXPECT_NEAR(right, kLevel * Gain(-300), kLevel * 0.01);
}

TEST_F(SoundRequestsTest, ATwentyFifthDuplicateIsDropped) {
  // Flushing after each request is what stacks the voices; 25 requests before one flush would play
  // once. The 24 voices add up to 24,000, which still fits a 16-bit sample.
  for (int i = 0; i < 25; ++i) {
    RequestSound(kSound, 0, 0);
    FlushSoundRequests();
  }
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 24u);
  EXPECT_NEAR(Heard().first, 24 * kLevel, 24 * kLevel * 0.01);
}

TEST_F(SoundRequestsTest, ImmediatePlaysAddTheEffectsLevel) {
  gSetupData.effectsAttenuation = -9375;  // index 1
  PlayButtonSound();
  EXPECT_NEAR(Heard().first, kLevel * Gain(-4000), kLevel * 0.01);
  gSetupData.effectsAttenuation = -10000;
  PlayMenuSound4();
  // The one voice is the button sound from before, still playing.
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 1u) << "silent plays start nothing";
}

}  // namespace
