/*
 * Fills a view's media lists from one folder and maps list positions back to sprite store slots. A
 * scan runs in a fixed order: palette, sprites, sounds. The palette has to come first because each
 * sprite is given the palette's index right after loading. Names are kept sorted for display while
 * each entry remembers its load number, which is what ties a sorted position to its slot.
 */
#include "tools/rostermill/core/media_folder.h"

#include "platform/fs/names.h"
#include "tools/common/text_format.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

int32_t MediaFolder::SpriteSlot(int64_t position) const {
  // With a base of 40, a sprite loaded second but sorted first has position 0 and load number 1,
  // so its slot is 41.
  if (position < 0 || position >= static_cast<int64_t>(sprites.size()) || spriteBase < 0) return -1;
  return spriteBase + sprites[static_cast<size_t>(position)].loadNumber;
}

std::vector<std::string> MediaFolder::SpriteNames() const {
  std::vector<std::string> names;
  for (const CatalogueEntry& e : sprites) names.push_back(e.name);
  return names;
}

std::vector<std::string> MediaFolder::SoundNames() const {
  std::vector<std::string> names;
  for (const CatalogueEntry& e : sounds) names.push_back(e.name);
  return names;
}

void MediaFolder::Release() {
  if (paletteIndex >= 0) PaletteStoreTruncate(paletteIndex);
  if (spriteBase >= 0) SpriteStoreTruncate(spriteBase);
  // Clearing the index keeps a second call from truncating the palette store again. The sprite
  // base is kept, and the next scan loads from it again.
  paletteIndex = -1;
  paletteFile.clear();
  sprites.clear();
}

bool ScanMediaFolder(MediaFolder& media, const std::string& folder, const MediaScanTexts& texts, int32_t maxSprites,
                     const std::function<void(const std::string&)>& inform) {
  // The palette of the last scan goes whether or not this folder has one.
  if (media.paletteIndex >= 0) PaletteStoreTruncate(media.paletteIndex);
  media.paletteIndex = -1;
  media.paletteFile.clear();
  const std::vector<std::string> palettes = FilesWithExtension(folder, ".PNT");
  if (palettes.empty()) {
    inform(texts.noPalette);
  } else {
    media.paletteFile = folder + "\\" + palettes.front();
    media.paletteIndex = PaletteLoadFile(media.paletteFile);
    // Keeps path and index in step: the path is non-empty only while a palette is loaded.
    if (media.paletteIndex < 0) media.paletteFile.clear();
    inform(media.paletteIndex < 0 ? texts.paletteFailed : texts.paletteLoaded);
  }

  media.sprites.clear();
  // The base is taken once; later scans cut the store back to it and reuse the same slots.
  if (media.spriteBase < 0) media.spriteBase = gSpriteStore.count;
  SpriteStoreTruncate(media.spriteBase);
  const std::vector<std::string> files = FilesWithExtension(folder, ".SPZ");
  if (files.empty()) inform(texts.noSprite);
  const auto resolved = plat::fs::Resolve(GameFolder(), folder);
  bool limited = false;
  for (const std::string& name : files) {
    // Tested before loading, so a folder with exactly `maxSprites` files gives no message and
    // returns false.
    if (static_cast<int32_t>(media.sprites.size()) >= maxSprites) {
      inform(Printf(texts.tooManySprites, maxSprites));
      limited = true;
      break;
    }
    const int32_t slot = LoadSpriteIn(resolved, name);
    if (slot < 0) {
      inform(texts.spriteFailed);
      break;
    }
    SpriteSetColourTable(slot, media.paletteIndex);
    // The size before the insertion is the load number, so it counts loaded sprites in order,
    // whatever place the name sorts to.
    InsertSorted(media.sprites, {name, static_cast<int32_t>(media.sprites.size())});
  }

  media.sounds.clear();
  if (texts.noSound != nullptr) {
    const std::vector<std::string> waves = FilesWithExtension(folder, ".WAV");
    if (waves.empty()) inform(texts.noSound);
    for (const std::string& name : waves) InsertSorted(media.sounds, {name, static_cast<int32_t>(media.sounds.size())});
  }
  return limited;
}
