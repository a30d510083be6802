// The sprite groups of the direction archive (members 2-924), loaded at start-up
// by the game and the map editor in the order of content::kSystemSpriteGroups. Each run's groups lie back to
// back in the sprite store, so the drawing code reaches every group of a run
// from the first sprite of its first group, kept here.
#pragma once

#include <cstdint>

struct SystemSpriteBases {
  int32_t terrainEffects = -1;  // members 2-10
  int32_t unusedGroup = -1;     // members 11-19, not drawn by the game
  int32_t bushes = -1;          // 4 groups of 4 from member 20
  int32_t fires = -1;           // 9 groups of 63 from member 40
  int32_t explosions = -1;      // 5 groups of 19 from member 616
  int32_t rubble = -1;          // 22 groups of 3 from member 716
  int32_t items = -1;           // SYSTEM_ITEM_SPRITES sprites from member 804
};
extern SystemSpriteBases gSystemSpriteBases;

// The item run's sprites: an item's picture number picks one of them.
inline constexpr int32_t SYSTEM_ITEM_SPRITES = 120;

// The item run's sprite of picture number `icon`; -1 when that run is not
// loaded or the number lies outside it.
inline int32_t SystemItemSprite(int32_t icon) {
  return gSystemSpriteBases.items < 0 || icon < 0 || icon >= SYSTEM_ITEM_SPRITES ? -1 : gSystemSpriteBases.items + icon;
}

// Loads every group of every run. False at the first member that fails
// (gArchiveReader names it); the bases of the runs loaded before it are kept.
bool SystemSpriteGroupsLoad();

// Every base back to -1 (tests).
void SystemSpriteBasesReset();
