// The unit types' own sounds: which number each play requests, the limits,
// and the buildings' fixed numbers.
#include "game/media/unit_sounds.h"

#include <gtest/gtest.h>

#include <set>

#include "game/media/sound_effects.h"
#include "game/media/sound_requests.h"
#include "game/media/tests/media_test_support.h"
#include "game/render/render_screen.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"
#include "platform/sound/mixer.h"
#include "w95_lib/services/timer.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/wave_format/wave_format.h"
#include "world/fog/fog_grids.h"
#include "world/services/map_view.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

// The unit functions take a pool offset rather than an index, so this names record 3.
constexpr uint32_t kSoundUnit = 3 * UNIT_RECORD_SIZE;
constexpr int32_t kUnitType = 7;
constexpr int32_t kBuildingType = 100;

// Gives the tests a level with sound enabled, an empty request queue, lifted limits, and one unit
// and one building type with known sound numbers. Tests then read back the requested numbers
// instead of listening to the mixer.
class UnitSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    media_test::StartManualSound();
    media_test::LoadLevelSlots(120, 32, 1000);
    gSoundEnabled = true;
    gSetupData.effectsAttenuation = 0;
    SoundRequestsClear();
    UnitSoundLimitsReset();
    UnitTypesReset();
    FogGridsClear();
    MapViewReset();
    gViewSpan = ViewSpan{};
    UnitTypeRecord& t = gUnitTypes[kUnitType];
    // Slot s starts at 40 + 4 * s, so slot 0 is 40, slot 1 is 44 and slot 7 is 68. The gap of four
    // lets a test raise a slot to three variants without reaching the next slot's numbers.
    for (int s = 0; s < 9; ++s) {
      gUnitFirstSound[kUnitType][s] = 40 + 4 * s;
      t.soundCount[s] = 1;
    }
    UnitTypeRecord& b = gUnitTypes[kBuildingType];
    // The value 2 makes IsBuilding true, so selection and death read soundStep instead of drawing
    // variants.
    b.unitKind = 2;
    b.soundStep[0] = 100;  // selected
    b.soundStep[1] = 101;  // under construction
    b.soundStep[3] = 103;  // damaged
    b.soundStep[4] = -1;   // no death sound
    Unit() = UnitRecord{};
    Unit().type = kUnitType;
  }
  void TearDown() override {
    SoundShutdown();
    gSoundEnabled = false;
    SoundRequestsClear();
    UnitTypesReset();
    Unit() = UnitRecord{};
  }
  static UnitRecord& Unit() { return UnitAt(kSoundUnit); }
  // Returns the queued numbers in ascending order and clears them, so a call reports only what was
  // requested since the last one.
  static std::vector<int32_t> Queued() {
    std::vector<int32_t> out;
    for (int32_t n = 0; n < SOUND_REQUEST_SLOTS; ++n) {
      if (gSoundRequests[n].queued) out.push_back(n);
    }
    SoundRequestsClear();
    return out;
  }
  plat::ScopedManualClock clock_{50000};
};

TEST_F(UnitSoundsTest, BuildingsAnswerASelectionByTheirState) {
  UnitRecord& u = Unit();
  u.type = kBuildingType;
  u.maxHp = 100;
  // With a maximum of 100 the damage limit is 100 - 25 = 75, so 74 is damaged and 75 is not. The
  // first row shows that construction wins over low hit points.
  struct Case {
    int32_t bag0, hp, sound;
  } cases[] = {{1, 10, 101}, {0, 74, 103}, {0, 75, 100}, {0, 100, 100}};
  for (const Case& c : cases) {
    u.bag[0] = c.bag0;
    u.hp = c.hp;
    EXPECT_EQ(UnitSelectSound(kSoundUnit), c.sound) << "hp " << c.hp;
  }
  gUnitTypes[kBuildingType].soundStep[0] = -1;
  PlayUnitSelectSound(kSoundUnit);
  PlayUnitSoundSlot4(kSoundUnit);
  EXPECT_TRUE(Queued().empty()) << "-1 plays nothing";
}

TEST_F(UnitSoundsTest, SelectionAndAcknowledgementAreLimitedToOneASecond) {
  // The limits read the stored gTimerNow, not the clock, so TimerNow has to follow each advance.
  TimerNow();
  PlayUnitSelectSound(kSoundUnit);
  PlayUnitAckSound(kSoundUnit);
  EXPECT_EQ(Queued(), (std::vector<int32_t>{40, 44}));
  // A refused play leaves the recorded time alone, so one more millisecond completes the 1000.
  clock_->Advance(999);
  TimerNow();
  PlayUnitSelectSound(kSoundUnit);
  PlayUnitAckSound(kSoundUnit);
  EXPECT_TRUE(Queued().empty());
  clock_->Advance(1);
  TimerNow();
  PlayUnitSelectSound(kSoundUnit);
  EXPECT_EQ(Queued(), (std::vector<int32_t>{40}));
}

TEST_F(UnitSoundsTest, TheAttackSoundOnItsStepsOnly) {
  UnitTypeRecord& t = gUnitTypes[kUnitType];
  // The list is read up to the first -1, so unused entries must be filled.
  for (int i = 0; i < 8; ++i) t.attackSoundSteps[i] = -1;
  t.attackSoundSteps[0] = 3;
  t.attackSoundSteps[1] = 6;
  UnitRecord& u = Unit();
  u.x = u.y = 16;
  gFogGrid1[0] |= FOG_VISIBLE;
  // Both 0 and 1 skip the random draw, which keeps the expected count exact.
  for (uint32_t chance : {0u, 1u}) {
    t.attackSoundChance = chance;
    for (uint32_t step = 0; step < 8; ++step) {
      u.stateTimer = step;
      PlayUnitSoundSlot2(kSoundUnit);
      EXPECT_EQ(Queued().size(), step == 3 || step == 6 ? 1u : 0u) << "chance " << chance << " step " << step;
    }
  }
}

TEST_F(UnitSoundsTest, VariantsAndPairs) {
  gUnitTypes[kUnitType].soundCount[7] = 3;
  std::set<int32_t> heard;
  for (int i = 0; i < 60; ++i) {
    PlayUnitSoundSlot7(kSoundUnit);
    for (int32_t n : Queued()) heard.insert(n);
  }
  EXPECT_EQ(heard, (std::set<int32_t>{68, 69, 70}));
  heard.clear();
  for (int i = 0; i < 60; ++i) {
    RequestPairSound(2);
    for (int32_t n : Queued()) heard.insert(n);
  }
  EXPECT_EQ(heard, (std::set<int32_t>{13, 14}));
  // Variant then returns -1, which Unplaced drops.
  gUnitTypes[kUnitType].soundCount[8] = 0;
  PlayUnitSoundSlot8(kSoundUnit);
  EXPECT_TRUE(Queued().empty()) << "a slot without variants plays nothing";
}

}  // namespace
