/*
 * Loads the fixed effects in number order into emptied slots, because an effect's slot number has
 * to equal its archive member number.
 */
#include "game/media/sound_effects.h"

#include "w95_lib/members/content_members.h"
#include "w95_lib/sound/sound_channels.h"

bool gSoundEnabled = false;

bool SoundEffectsLoad() {
  if (!SoundReady()) return true;
  SoundFreeAllSlots();
  gSoundEnabled = false;
  for (uint32_t n = 0; n < content::kFixedSoundCount; ++n) {
    WaveUseStaticBuffers();
    if (WaveLoadArchiveEntry(content::kSoundArchive, n) != static_cast<int32_t>(n)) return false;
  }
  gSoundEnabled = true;
  return true;
}
