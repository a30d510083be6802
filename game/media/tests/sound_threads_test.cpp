// The window thread's button sounds while the game thread flushes its
// requests: each play sets its slot's volume and pan and plays the duplicate
// as one step, so neither thread's play takes the other's settings.
#include <gtest/gtest.h>

#include <thread>

#include "game/media/sound_effects.h"
#include "game/media/sound_requests.h"
#include "game/media/tests/media_test_support.h"
#include "game/shell/setup/setup_data.h"
#include "platform/sound/mixer.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/wave_format/wave_format.h"

namespace {

TEST(SoundThreadsTest, ButtonSoundsDuringFlushes) {
  media_test::StartManualSound();
  media_test::LoadLevelSlots(8, 200, 1000);
  gSetupData.effectsAttenuation = 0;
  gSoundEnabled = true;
  SoundRequestsClear();

  constexpr int kRounds = 2000;
  std::thread window([] {
    for (int i = 0; i < kRounds; ++i) {
      PlayButtonSound();
      if (i % 3 == 0) PlayMenuSound4();
      if (i % 5 == 0) PlayMenuSound5();
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    RequestSound(SOUND_BUTTON, -2000, 3000);
    RequestSound(SOUND_NOTICE, 0, -500);
    FlushSoundRequests();
    std::vector<int16_t> out(2 * 64);
    SoundMixer()->Mix(out.data(), 64);
  }
  window.join();
  EXPECT_LE(SoundMixer()->PlayingVoices(), static_cast<size_t>(SOUND_DUPLICATE_COUNT));
  SoundShutdown();
  gSoundEnabled = false;
}

}  // namespace
