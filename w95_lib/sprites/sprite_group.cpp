/*
 * Loads a palette and then its sprites, tying each sprite to the palette's table as it arrives;
 * the sprite store appends, so member first + n ends up at the returned index plus n - 1.
 */
#include "w95_lib/sprites/sprite_group.h"

#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

int32_t SpriteGroupLoad(std::string_view archivePath, uint32_t first, uint32_t count, int32_t* palette) {
  if (count < 1) return -1;
  const int32_t colours = PaletteLoadArchiveEntry(archivePath, first);
  if (colours < 0) return -1;
  if (palette) *palette = colours;
  const int32_t firstSprite = gSpriteStore.count;
  for (uint32_t n = 1; n < count; ++n) {
    const int32_t sprite = SpriteLoadArchiveEntry(archivePath, first + n);
    if (sprite < 0) return -1;
    SpriteSetColourTable(sprite, colours);
  }
  return firstSprite;
}
