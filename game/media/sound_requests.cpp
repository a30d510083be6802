/*
 * Turns sound requests from the game into plays on the sound channels. A unit or map point is
 * first placed as an attenuation and a pan; RequestSound then adds the effects level, looks up the
 * volume and keeps one request per sound number in gSoundRequests. FlushSoundRequests empties that
 * table and hands the kept requests over in a single call. PlaySoundNow applies the same checks
 * and volume table but bypasses the queue, so it leaves a waiting request for the same number
 * untouched.
 */
#include "game/media/sound_requests.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/media/sound_effects.h"
#include "game/render/render_screen.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/sound/sound_channels.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/random/game_random.h"
#include "world/services/map_view.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

SoundRequest gSoundRequests[SOUND_REQUEST_SLOTS];

namespace {

constexpr int32_t kCellPixels = 32;
// At 8 per pixel a sound reaches -10000, silence, 1,250 pixels from the view's centre.
constexpr int32_t kPixelAttenuation = 8;

// A number the channels can play: inside the table and loaded.
bool Playable(int32_t sound) {
  // The second test guards the index into gSoundRequests, the third the loaded channel slots; both
  // are needed, as either limit may be the smaller.
  return sound >= 0 && sound < SOUND_REQUEST_SLOTS && sound < gSoundChannels.slotCount;
}

// The unit's record, as UnitAt finds it. An offset of a whole record (all of
// them but a fault) is the record's own byte position in the pool: read from
// there, with the check beside it rather than a division before it, the loads
// start at once, which decides the speed of a battle's many requests.
const UnitRecord& RecordOf(uint32_t unit) {
  if (unit % UNIT_RECORD_SIZE != 0) [[unlikely]] return UnitAt(unit);
  return *reinterpret_cast<const UnitRecord*>(reinterpret_cast<const char*>(gUnitPool) + unit);
}

bool InSight(int32_t cellX, int32_t cellY) {
  // Checks no bounds: callers must have limited both cell numbers first.
  return (gFogGrid1[MapCellIndex(cellX, cellY)] & FOG_VISIBLE) != 0;
}

SoundPlace PlaceInView(int32_t x, int32_t y) {
  const int32_t dx = x - gViewX - gViewSpan.halfWidth;
  const int32_t dy = y - gViewY - gViewSpan.halfHeight;
  // The larger axis distance counts, not the diagonal: dx 100 and dy -300 give 300 and so -2400.
  // The pan stays the raw dx even when the attenuation has been clamped to silence.
  const int32_t far = std::max(std::abs(dx), std::abs(dy));
  return {std::max(-kPixelAttenuation * far, SOUND_SILENT), dx};
}

int32_t TribeOrFirst(int32_t tribe) { return tribe >= 0 && tribe < 4 ? tribe : 0; }

}  // namespace

int32_t AttenuationVolume(int32_t attenuation) {
  const int32_t a = std::clamp(attenuation, SOUND_SILENT, 0);
  // The clamp keeps the index within 0-16. An attenuation of -800 gives 9200 / 625 = 14, volume
  // -100; only exactly 0 reaches index 16.
  return kAttenuationVolumes[(a - SOUND_SILENT) / 625];
}

// Multiplies before dividing to keep precision: step 7 gives 70000 / 15 = 4666, so -5334.
int32_t EffectsLevelForSlider(int32_t slider) { return slider * 10000 / 15 - 10000; }

void RequestSound(int32_t sound, int32_t attenuation, int32_t pan) {
  if (!gSoundEnabled || !Playable(sound)) return;
  const int32_t a = attenuation + gSetupData.effectsAttenuation;
  if (a <= SOUND_SILENT) return;
  const int32_t volume = AttenuationVolume(a);
  SoundRequest& r = gSoundRequests[sound];
  // Compares table volumes, not attenuations: -1000 and -700 both fall on entry 14, so the later
  // one counts as equal and the first pan stays.
  if (r.queued && r.volume >= volume) return;
  r = {1, volume, pan};
}

void RequestUnitSound(int32_t sound, uint32_t unit) {
  const SoundPlace p = SoundPlaceForUnit(unit);
  RequestSound(sound, p.attenuation, p.pan);
}

void RequestPointSound(int32_t sound, int32_t x, int32_t y) {
  const SoundPlace p = SoundPlaceForPoint(x, y);
  RequestSound(sound, p.attenuation, p.pan);
}

void RequestNoticeSound() { RequestSound(SOUND_NOTICE, 0, 0); }

void RequestPairSound(int32_t n) {
  // Returns before the draw, so the local generator does not advance while sound is off.
  if (!gSoundEnabled) return;
  RequestSound(SOUND_PAIR_FIRST + 2 * n + static_cast<int32_t>(LocalRandom(2)), 0, 0);
}

void FlushSoundRequests() {
  if (!gSoundEnabled) return;
  std::array<SoundPlayAt, SOUND_REQUEST_SLOTS> plays;
  size_t count = 0;
  for (int32_t sound = 0; sound < SOUND_REQUEST_SLOTS; ++sound) {
    SoundRequest& r = gSoundRequests[sound];
    if (!r.queued) continue;
    // Only the flag is reset; volume and pan go stale, which is harmless because RequestSound
    // reads them only while queued is set.
    r.queued = 0;
    plays[count++] = {sound, r.volume, r.pan};
  }
  SoundPlayDuplicatesAt({plays.data(), count});
}

void SoundRequestsClear() { std::fill(std::begin(gSoundRequests), std::end(gSoundRequests), SoundRequest{}); }

SoundPlace SoundPlaceForUnit(uint32_t unit) {
  const UnitRecord& u = RecordOf(unit);
  // Both coordinates unsigned below the map's pixel size: not negative, so
  // the cells are plain shifts.
  const uint32_t x = static_cast<uint32_t>(u.x), y = static_cast<uint32_t>(u.y);
  // A negative coordinate turns into a huge unsigned value, and the OR is at least as large as
  // either one, so a single comparison covers both axes and both ends.
  if ((x | y) >= static_cast<uint32_t>(MAP_MAX_CELLS * kCellPixels)) return {SOUND_SILENT, 0};
  if (!InSight(static_cast<int32_t>(x / kCellPixels), static_cast<int32_t>(y / kCellPixels))) return {SOUND_SILENT, 0};
  return PlaceInView(u.x, u.y);
}

SoundPlace SoundPlaceForPoint(int32_t x, int32_t y) {
  // Must come before the division, which truncates towards zero: -1 / 32 is 0 and would pass for
  // the first cell.
  if (x < 0 || y < 0) return {SOUND_SILENT, 0};
  const int32_t cx = x / kCellPixels, cy = y / kCellPixels;
  const int32_t width = std::min<int32_t>(gMapProperties.width, MAP_MAX_CELLS);
  const int32_t height = std::min<int32_t>(gMapProperties.height, MAP_MAX_CELLS);
  if (cx >= width || cy >= height || !InSight(cx, cy)) return {SOUND_SILENT, 0};
  return PlaceInView(x, y);
}

void PlaySoundNow(int32_t sound, int32_t attenuation, int32_t pan) {
  if (!gSoundEnabled || !Playable(sound)) return;
  const int32_t a = attenuation + gSetupData.effectsAttenuation;
  if (a <= SOUND_SILENT) return;
  const SoundPlayAt play{sound, AttenuationVolume(a), pan};
  SoundPlayDuplicatesAt({&play, 1});
}

void PlayButtonSound() { PlaySoundNow(SOUND_BUTTON, 0, 0); }
void PlayMenuSound4() { PlaySoundNow(SOUND_ROOM_A, 0, 0); }
void PlayMenuSound5() { PlaySoundNow(SOUND_ROOM_B, 0, 0); }

void PlayTribeAnnouncement(uint32_t unit) {
  const uint32_t owner = UnitAt(unit).owner;
  // An owner without a player slot must not index the tribes and counts as tribe 0.
  const int32_t tribe = owner < static_cast<uint32_t>(PLAYER_SETUP_SLOTS) ? gPlayerSlots.tribes[owner] : 0;
  PlaySoundNow(SOUND_ANNOUNCEMENT_FIRST + TribeOrFirst(tribe), 0, 0);
}

void RequestAnnouncementSound(int32_t tribe) { RequestSound(SOUND_ANNOUNCEMENT_FIRST + TribeOrFirst(tribe), 0, 0); }
