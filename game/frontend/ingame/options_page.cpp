// The options page: game and scroll speed, music and effects levels, the
// page's own setting, catch-up pacing and the unit sprite set.
#include "game/frontend/ingame/in_game_page_run.h"
#include "game/media/music_control.h"
#include "game/session/frame_timer.h"
#include "game/session/game_state_flags.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/sound/sound_channels.h"
#include "world/types/unit_sprite_set.h"

namespace {
// Indexes into the page's control list, compared with what InGameSlotRun returns. Prepare switches
// the unnamed controls 9 to 13 together with the sliders 4 to 8: 9 follows 4, and 13 follows 8.
enum OptionsControl : int32_t {
  kCatchUp = 1,
  kApply = 2,
  kCancel = 3,
  kGameSpeed = 4,
  kScrollSpeed = 5,
  kMusic = 6,
  kEffects = 7,
  kOwnSetting = 8,
  kSpriteSet = 14,
};
// Stored speeds run against the sliders: a stored gameSpeed of 3 shows as position 12, and the
// same subtraction in Apply turns 12 back into 3.
constexpr uint32_t kSpeedSteps = 15;

void Prepare(UiPage& page) {
  const bool network = InGameNetwork();
  for (const int32_t c : {4, 9}) InGameEnable(page, c, !network);
  for (const int32_t c : {8, 13}) InGameEnable(page, c, network);
  for (const int32_t c : {5, 10}) InGameEnable(page, c, true);
  const bool sound = gSoundChannels.ready.load();
  for (const int32_t c : {6, 7, 11, 12}) InGameEnable(page, c, sound);
  const auto slider = [&](int32_t c, uint32_t value) {
    if (c < static_cast<int32_t>(page.controls.size())) page.controls[c].sliderValue = static_cast<int32_t>(value);
  };
  slider(kGameSpeed, kSpeedSteps - gSetupData.gameSpeed);
  slider(kScrollSpeed, kSpeedSteps - gSetupData.scrollSpeed);
  slider(kMusic, OptionsMusicStep(gSetupData.musicLevel));
  slider(kEffects, OptionsEffectsStep(gSetupData.effectsAttenuation));
  slider(kOwnSetting, gSetupData.optionToggle);
  // A null word takes the else branch and so shows the same pictures as a clear flag.
  const uint32_t* word = SetupSpriteSetWord();
  if (word && (*word & kSetupStandardUnitSprites))
    InGameSprites(page, kSpriteSet, 25, 26, 25, page.controls.size() > kSpriteSet ? page.controls[kSpriteSet].spriteDisabled : -1);
  else
    InGameSprites(page, kSpriteSet, 23, 24, 23, page.controls.size() > kSpriteSet ? page.controls[kSpriteSet].spriteDisabled : -1);
  if (kCatchUp < static_cast<int32_t>(page.controls.size())) {
    UiControl& c = page.controls[kCatchUp];
    if (gCatchUp == 0) {
      InGameSprites(page, kCatchUp, 21, 22, 21, c.spriteDisabled);
      c.hotChar = 'F';
    } else {
      InGameSprites(page, kCatchUp, 6, 7, 6, c.spriteDisabled);
      c.hotChar = 'S';
    }
  }
}

// A control the page lacks reads as 0, so Apply would then store a speed of 15 and a music level
// of 0.
uint32_t Slider(const UiPage& page, int32_t c) {
  return c < static_cast<int32_t>(page.controls.size()) ? static_cast<uint32_t>(page.controls[c].sliderValue) : 0;
}

// Until this runs the sliders change nothing in gSetupData, which is why Cancel only has to close
// the page. SetupDataWrite comes last, once every field holds its new value.
void Apply(const UiPage& page) {
  gSetupData.gameSpeed = kSpeedSteps - Slider(page, kGameSpeed);
  gSetupData.scrollSpeed = kSpeedSteps - Slider(page, kScrollSpeed);
  gSetupData.musicLevel = OptionsMusicLevel(Slider(page, kMusic));
  MusicApplyVolume();
  gSetupData.effectsAttenuation = OptionsEffectsAttenuation(Slider(page, kEffects));
  gSetupData.optionToggle = Slider(page, kOwnSetting);
  SetupDataWrite();
}
}  // namespace

uint32_t OptionsMusicLevel(uint32_t step) { return step * 0x1111u; }
int32_t OptionsEffectsAttenuation(uint32_t step) { return static_cast<int32_t>(step * 10000u / 15u) - 10000; }
uint32_t OptionsMusicStep(uint32_t level) { return level / 4096u; }
// Dividing by 666 makes up for the rounding down in OptionsEffectsAttenuation: step 7 gives 4666 -
// 10000 = -5334, and 4666 / 666 is 7 again. With 667 it would come back as 6.
uint32_t OptionsEffectsStep(int32_t attenuation) { return static_cast<uint32_t>(attenuation + 10000) / 666u; }

int32_t OptionsPage() {
  InGamePageCursor();
  InGameMusicHold hold;
  // Filled in only when InGameSlotOpen reports true, so a later call in a network game keeps the
  // positions the player has moved.
  if (InGameSlotOpen(kInGameOptions)) Prepare(gInGamePages[kInGameOptions].page);
  if (!gInGamePages[kInGameOptions].open) return 0;
  for (;;) {
    const int32_t control = InGameSlotRun(kInGameOptions);
    if (control < 0) return 0;
    if (control >= kGameSpeed && control <= kOwnSetting) {
      // A network game must get its frame back, so the page stays open for the next step; a local
      // game stays in the loop.
      if (InGameNetwork()) return 0;
      continue;  // the sliders keep the page running
    }
    if (control == 0) {
      if (InGameNetwork()) return 0;
      continue;
    }
    UiPage& page = gInGamePages[kInGameOptions].page;
    int32_t result = 1;
    switch (control) {
      case kCatchUp:
        if (!InGameReplay()) FrameSkipToggle();
        break;
      case kApply: Apply(page); break;
      case kCancel: result = 0; break;
      case kSpriteSet: UnitSpriteSetToggle(); break;
      default: break;  // 9 to 13 close
    }
    InGameSlotClose(kInGameOptions);
    return result;
  }
}
