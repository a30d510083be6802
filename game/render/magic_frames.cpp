/*
 * Turns a magic kind and an animation step into a sprite store index, answering -1 wherever a
 * lookup would leave its table.
 */
#include "game/render/magic_frames.h"

#include "world/types/weapon_tables.h"

int32_t MagicStepSprite(int32_t kind, int64_t step, int32_t sizeClass, bool wrap, int32_t extra) {
  if (kind < 0 || kind >= MAGIC_COUNT || gMagicFirstSprite[kind] < 0) return -1;
  const MagicRecord& m = gMagicTable[kind];
  if (wrap) {
    if (m.hitFrames <= 0) return -1;
    // A negative step stays negative under %, so the range check below is still needed.
    step %= m.hitFrames;
  }
  if (step < 0 || step >= WEAPON_ORDER_SIZE) return -1;
  // Order entry 2, ten sprites per size, size class 1 and extra 7 give offset 2 + 10 + 7 = 19.
  const int64_t offset = static_cast<int64_t>(m.hitOrder[step]) +
                         static_cast<int64_t>(m.hitSpritesPerSize) * m.sizedHits * sizeClass + extra;
  if (offset < 0 || offset >= m.frameCount) return -1;
  return gMagicFirstSprite[kind] + static_cast<int32_t>(offset);
}
