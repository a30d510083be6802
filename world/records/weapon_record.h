// The record of one weapon or magic kind, as the editor writes it into ".wpn"
// and ".maz" bundles and the game's master tables hold it: 2780 bytes,
// packed, little-endian. Weapons and magic share the layout; some fields mean
// something for one of them only. Sprite and sound numbers in the record are
// relative to the first sprite and first sound of its bundle.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr int32_t WEAPON_COUNT = 61;
inline constexpr int32_t MAGIC_COUNT = 46;
inline constexpr int32_t WEAPON_VERSION = 100;
inline constexpr int32_t WEAPON_ORDER_SIZE = 128;

struct FEN_PACKED WeaponRecord {
  uint32_t version;            // 100 as written; 0 for an empty slot
  char dataFolder[260];        // media folder the bundle was made from
  char name[64];               // at most 63 characters and a NUL
  int32_t id;                  // weapon or magic number
  int32_t kind;                // weapons 0 close combat, else missile; magic 0 healing, 1 attack
  uint32_t orderTarget;        // 0 nothing, 1 point, 2 point or unit, 3 unit, 4 dead unit
  uint32_t targetMask;         // bit n: movement class n may be hit
  uint8_t hotkey;              // magic: command key, 0 none
  uint8_t unused345[3];
  int32_t upgradeNo;           // magic: upgrade required, -1 none
  int32_t needLevel;           // magic: unit level required minus 1
  uint8_t unused356[12];
  int32_t advantageDamage[8];  // weapons: percent by target class 0-4, then by size 0-2
  uint32_t moveFlags;          // bit 0 accelerate, 1 homing, 2 piercing
  int32_t speed;               // flight steps per tick
  int32_t moveValues[16];      // x, y per direction N, NE, E, SE, S, SW, W, NW
  uint8_t unused472[8];
  int32_t hpCost;              // magic: cost of a cast
  int32_t mpCost;
  int32_t hitPointEffect;      // magic effect amounts, meaning by kind
  int32_t manaEffect;
  int32_t attackEffect;
  int32_t defenceEffect;
  int32_t radius;              // hit radius in pixels, 0 the target alone
  int32_t arrowSprites;        // 1: the flight order holds 8 direction groups
  int32_t frameCount;          // frames in the bundle
  int32_t startFrameCount;     // frames of each animation, by file name
  int32_t moveFrameCount;
  int32_t hitSpriteCount;
  int32_t hitSpritesPerSize;
  int32_t startBlit;           // blit modes 0-9
  int32_t moveBlit;
  int32_t hitBlit;
  int32_t startFrames;         // lengths of the three orders, at most 128
  int32_t moveFrames;
  int32_t hitFrames;
  int32_t sizedHits;           // 1: hit sprites in three size groups
  int32_t startOrder[WEAPON_ORDER_SIZE];
  int32_t moveOrder[WEAPON_ORDER_SIZE];
  int32_t hitOrder[WEAPON_ORDER_SIZE];
  int32_t soundCount;          // sounds in the bundle
  int32_t launchSound;         // -1 none
  int32_t moveSounds[16];      // (step, sound) pairs, a step of -1 ends
  int32_t hitSounds[16];
  int32_t strikeFrameCount;
  int32_t strikeFrames[WEAPON_ORDER_SIZE];
  int32_t flashAtMuzzle;
  int32_t includeAllies;       // 1: area damage hits allies too
  uint8_t unused2756[24];
};
FEN_RECORD_SIZE(WeaponRecord, 2780);
FEN_RECORD_OFFSET(WeaponRecord, dataFolder, 4);
FEN_RECORD_OFFSET(WeaponRecord, name, 264);
FEN_RECORD_OFFSET(WeaponRecord, id, 328);
FEN_RECORD_OFFSET(WeaponRecord, kind, 332);
FEN_RECORD_OFFSET(WeaponRecord, orderTarget, 336);
FEN_RECORD_OFFSET(WeaponRecord, targetMask, 340);
FEN_RECORD_OFFSET(WeaponRecord, hotkey, 344);
FEN_RECORD_OFFSET(WeaponRecord, upgradeNo, 348);
FEN_RECORD_OFFSET(WeaponRecord, needLevel, 352);
FEN_RECORD_OFFSET(WeaponRecord, advantageDamage, 368);
FEN_RECORD_OFFSET(WeaponRecord, moveFlags, 400);
FEN_RECORD_OFFSET(WeaponRecord, speed, 404);
FEN_RECORD_OFFSET(WeaponRecord, moveValues, 408);
FEN_RECORD_OFFSET(WeaponRecord, hpCost, 480);
FEN_RECORD_OFFSET(WeaponRecord, hitPointEffect, 488);
FEN_RECORD_OFFSET(WeaponRecord, defenceEffect, 500);
FEN_RECORD_OFFSET(WeaponRecord, radius, 504);
FEN_RECORD_OFFSET(WeaponRecord, arrowSprites, 508);
FEN_RECORD_OFFSET(WeaponRecord, frameCount, 512);
FEN_RECORD_OFFSET(WeaponRecord, hitSpriteCount, 524);
FEN_RECORD_OFFSET(WeaponRecord, hitSpritesPerSize, 528);
FEN_RECORD_OFFSET(WeaponRecord, startBlit, 532);
FEN_RECORD_OFFSET(WeaponRecord, startFrames, 544);
FEN_RECORD_OFFSET(WeaponRecord, sizedHits, 556);
FEN_RECORD_OFFSET(WeaponRecord, startOrder, 560);
FEN_RECORD_OFFSET(WeaponRecord, moveOrder, 1072);
FEN_RECORD_OFFSET(WeaponRecord, hitOrder, 1584);
FEN_RECORD_OFFSET(WeaponRecord, soundCount, 2096);
FEN_RECORD_OFFSET(WeaponRecord, launchSound, 2100);
FEN_RECORD_OFFSET(WeaponRecord, moveSounds, 2104);
FEN_RECORD_OFFSET(WeaponRecord, hitSounds, 2168);
FEN_RECORD_OFFSET(WeaponRecord, strikeFrameCount, 2232);
FEN_RECORD_OFFSET(WeaponRecord, strikeFrames, 2236);
FEN_RECORD_OFFSET(WeaponRecord, flashAtMuzzle, 2748);
FEN_RECORD_OFFSET(WeaponRecord, includeAllies, 2752);

// Magic kinds use the weapon layout.
using MagicRecord = WeaponRecord;
