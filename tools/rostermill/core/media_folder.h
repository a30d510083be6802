// The media of a weapon, magic or doodad folder as an editor view holds them:
// the palette file of the folder, its sprite files loaded into the shared
// sprite store and listed by name, and (for weapons and magic) its sound
// files listed by name. A scan forgets what the previous one loaded, the
// palette included, so a folder without a palette never borrows another's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/rostermill/core/unit_asset_scan.h"

// The lines a scan says, which differ a little between the views.
struct MediaScanTexts {
  const char* noPalette;
  const char* paletteFailed;
  const char* paletteLoaded;
  const char* noSprite;
  const char* spriteFailed;
  const char* tooManySprites;  // printf "%d": the most a view takes
  const char* noSound;         // null: the view takes no sounds
};

struct MediaFolder {
  std::string paletteFile;  // the palette's path below the game folder, empty when none
  int32_t paletteIndex = -1;
  int32_t spriteBase = -1;  // store count before the first scan's sprites
  std::vector<CatalogueEntry> sprites;  // sorted by name; loadNumber is the slot from the base
  std::vector<CatalogueEntry> sounds;   // sorted by name; loadNumber the order found

  // The store slot of sprite-list position `position`, -1 when there is no
  // such position.
  int32_t SpriteSlot(int64_t position) const;
  std::vector<std::string> SpriteNames() const;
  std::vector<std::string> SoundNames() const;
  // Gives the palette and the sprites back to the stores.
  void Release();
};

// Scans `folder` (a Windows-style path below the game folder): the first
// ".PNT" as the palette, every ".SPZ" in listing order up to `maxSprites`
// (a failed load ends the sprites, those before it stay), and the ".WAV"
// names when `texts.noSound` is set. Each line goes to `inform` as it is
// said, so the last one is what the view shows. True when sprite files were
// left out for the limit.
bool ScanMediaFolder(MediaFolder& media, const std::string& folder, const MediaScanTexts& texts, int32_t maxSprites,
                     const std::function<void(const std::string&)>& inform);
