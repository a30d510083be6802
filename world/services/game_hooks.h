// What the world calls of the game around it (drawing, selection, sounds,
// placement checks of the command layer). The world never includes a game
// header: each program fills this table at start-up, tests record the calls.
// Every entry is called only when set; an unset entry does nothing and
// returns the neutral answer its comment names.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct WorldGameHooks {
  // Shades the 32 x 32 tile at screen (x, y) of the back buffer by fog mask
  // code 0-511 (255 nothing, 256 black).
  void (*drawFogTileShade)(int code, int x, int y) = nullptr;
  // The command layer's build-site check for `builder` placing `type` at map
  // pixel (x, y): true when the site can take it (unset: true); when not,
  // *reason is 0 for the ground and 1 for a unit in the way.
  bool (*buildingPlacementCheckAny)(uint32_t builder, int type, int x, int y, int* reason) = nullptr;
  // Takes the unit out of the local player's selection.
  void (*selectionRemove)(uint32_t unit) = nullptr;
  // The number of units in the local player's selection (unset: 0).
  int32_t (*selectionCount)() = nullptr;
  // Counts the unit, whose selected bit the world has just set, into the
  // local player's selection.
  void (*selectionAdd)(uint32_t unit) = nullptr;
  // Queues the unit's death sound, placed at the unit.
  void (*playUnitSoundSlot4)(uint32_t unit) = nullptr;
  // Called for a dying summoned unit in place of the death sound.
  void (*unitSoundHookA)(uint32_t unit) = nullptr;
  // Frees entry `index` of the unit name table unless a live or dying unit
  // still carries it.
  void (*unitNameRelease)(int32_t index) = nullptr;
  // Copies the avatar items the unit carries into its owner's avatar entry
  // (unset: true).
  bool (*avatarUpdateFromUnit)(uint32_t unit) = nullptr;
  // In avatar games, early on, drops one of the items marked for random
  // drops at (x, y) as a map object; called when a neutral dinosaur dies.
  void (*avatarPickDropItem)(uint32_t unit, int32_t x, int32_t y) = nullptr;
  // Shows line `line` of the message table as the centred announcement.
  void (*announceMessageLine)(int32_t line) = nullptr;
  // Queues one of the two voices of pair `n` (the under-attack voice of
  // tribe n), chosen by the local generator.
  void (*requestPairSound)(int32_t n) = nullptr;
  // Queues a variant of the unit's sound slot 0 (its voice) at the unit.
  void (*playUnitSoundSlot0)(uint32_t unit) = nullptr;
  // Offers the swing sound: queued only on the type's sound frames.
  void (*playUnitSoundSlot2)(uint32_t unit) = nullptr;
  // Queues sound slot `sound` for this tick placed at the unit (silent where
  // the local player does not see it).
  void (*requestUnitSound)(int32_t sound, uint32_t unit) = nullptr;
  // The same placed at a map point (silent where the local player does not
  // see it, or off the map).
  void (*requestPointSound)(int32_t sound, int32_t x, int32_t y) = nullptr;
  // The renderer's run-length blits at screen (x, y): in the owner's team
  // colours, and blended over the background at level 0-31.
  void (*blitRleTeam)(int32_t sprite, int32_t x, int32_t y, uint32_t owner) = nullptr;
  void (*blitRleBlend)(int32_t sprite, int32_t x, int32_t y, int32_t level) = nullptr;
  // The first sprite of the type's unit sprite group in the sprite store
  // (unset: the type's first loaded frame).
  int32_t (*unitSpriteGroupFirst)(int32_t type) = nullptr;
  // Queues the notice sound of a refused order, without a position.
  void (*requestNoticeSound)() = nullptr;
  // Queues a variant of the unit's sound slot 7 (ready) at the unit, and of
  // slot 8 (a construction it built is complete) without a position.
  void (*playUnitSoundSlot7)(uint32_t unit) = nullptr;
  void (*playUnitSoundSlot8)(uint32_t unit) = nullptr;
  // Queues the announcement sound of tribe `tribe`, without a position.
  void (*requestAnnouncementSound)(int32_t tribe) = nullptr;
  // Shows `name` followed by line `line` of the message table as the centred
  // announcement.
  void (*announceNameLine)(const char* name, int32_t line) = nullptr;
  // Adds a name to the unit name table: its index, 0 when the table is full
  // (unset: 0).
  int32_t (*unitNameAdd)(const char* name) = nullptr;
  // Offers the step sound of a harvesting worker: a variant of the type's
  // work sound, queued at the unit only on the type's sound step.
  void (*playUnitOrderStepSound)(uint32_t unit) = nullptr;
  // The fog option, the word the game keeps in its setup data: 1 fog of
  // war, 0 the map shown revealed (unset: 1, the word's default).
  uint32_t (*fogOption)() = nullptr;
};
TABLE_ENTRIES(WorldGameHooks, drawFogTileShade, buildingPlacementCheckAny, selectionRemove, selectionCount, selectionAdd, playUnitSoundSlot4, unitSoundHookA, unitNameRelease, avatarUpdateFromUnit, avatarPickDropItem, announceMessageLine, requestPairSound, playUnitSoundSlot0, playUnitSoundSlot2, requestUnitSound, requestPointSound, blitRleTeam, blitRleBlend, unitSpriteGroupFirst, requestNoticeSound, playUnitSoundSlot7, playUnitSoundSlot8, requestAnnouncementSound, announceNameLine, unitNameAdd, playUnitOrderStepSound, fogOption)
extern WorldGameHooks gWorldGameHooks;
