// The record of one unit or building type, as the unit editor writes it, unit
// bundles carry it and the game's master type table holds it: 9404 bytes,
// packed, little-endian. Types 0-95 are units, 96-169 buildings.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr int32_t UNIT_TYPE_COUNT = 170;
inline constexpr int32_t UNIT_ACTION_COUNT = 14;      // guard, move, attack, death, gathering ...
inline constexpr int32_t UNIT_SOUND_KIND_COUNT = 9;   // selection, move, attack ...
inline constexpr int32_t UNIT_DIRECTION_COUNT = 8;
inline constexpr int32_t UNIT_TYPE_VERSION = 100;
inline constexpr int32_t UNIT_DEATH_ACTION = 3;
// The worker type that builds, repairs and gathers from a distance.
inline constexpr uint32_t REMOTE_WORKER_TYPE = 16;

struct FEN_PACKED UnitTypeRecord {
  uint32_t version;          // 100 as written; 0 for a type without a bundle
  char dataFolder[264];      // folder of the type's SPR and SOUND source files
  char name[64];             // at most 63 characters and a NUL
  int32_t unitKind;          // 0 character, 1 dinosaur, 2 building
  int32_t buildingClass;     // 0 base, 1 war, 2 tech building
  uint32_t hp;
  uint32_t op;               // attack
  uint32_t dp;               // defence
  uint32_t mp;               // mana
  uint32_t vp;
  int32_t hpShare;           // growth weights, 0-10
  int32_t opShare;
  int32_t dpShare;
  int32_t mpShare;
  int32_t vpShare;
  int32_t moveType;          // 0 land, 1 building, 2 fly, 3 sky, 4 water
  int32_t size;              // 0 small, 1 normal, 2 large
  int32_t foodUsed;          // supply taken; also the experience its killer gains
  int32_t transportSlots;
  int32_t buildTime;         // ticks
  int32_t berryCost;
  int32_t waterCost;
  int32_t sight;             // pixels
  int32_t detection;         // search range in pixels
  int32_t groundWeapon;      // weapon numbers
  int32_t airWeapon;
  int32_t hpGainPercent;
  int32_t mpGainPercent;
  int32_t groundRange;       // pixels
  int32_t airRange;
  uint8_t pointFormulaKind;  // level-point formula
  uint8_t pointFormulaBase;
  uint8_t pointFormulaValue1;
  uint8_t pointFormulaValue2;
  int32_t expStep;
  int32_t counterPriority;   // counter-attack priority, lower preferred
  uint8_t unused452[4];
  int32_t selfHeal;
  int32_t healUsesFood;
  int32_t catchType;         // the type a unit with the catch command goes for
  int32_t combineUnit;       // type it becomes when merged
  int32_t splitUnit;         // type it becomes when split
  uint8_t unused476[8];
  uint32_t disguiseUnit;     // type shown while disguised
  int32_t expBase;
  uint32_t commandFlags;     // usable commands (and default ability bits of its units)
  uint32_t magicFlags;       // bit n: magic kind n usable
  uint32_t targetFlags;      // what others may do to it
  uint32_t abilityFlags;     // bit 0 detector, 1 cloaked, 2 mana support, 3 morale, 4 cure, 5 life steal
  uint32_t requiredCount;
  int32_t requiredTypes[16];
  uint32_t buildableCount;   // buildings this unit constructs
  int32_t buildableTypes[16];
  uint32_t producibleCount;  // units this type produces
  int32_t producibleTypes[16];
  uint32_t upgradeCount;
  int32_t upgradeTypes[16];
  char hotkey;
  uint8_t unused781[2];
  uint8_t itemCount;
  // The item list runs into the level steps after 16 entries, so at most 16
  // items are kept.
  uint8_t itemTypes[16];
  uint8_t attackSpeedStep;
  uint8_t rangeStep;
  uint8_t moveSpeedStep;
  uint8_t sightStep;
  uint8_t magicAttackStep;
  uint8_t poisonStep;
  uint16_t rangeMax;
  uint16_t moveSpeedMax;
  uint16_t sightMax;
  uint16_t magicAttackMax;
  uint16_t poisonMax;
  int32_t gridWidth;         // footprint in cells, 0-8
  int32_t gridHeight;
  int32_t fireBlend;         // blit modes 0-9
  int32_t explosionBlend;
  int32_t fireDrawMode;      // 0 fire sprites, 1 the building fades out
  uint32_t completeFlags;    // bits 0-2: idle, attack, production animation over the finished picture
  uint8_t completeBlend[3];  // blit modes 0-9 of those three
  uint8_t unused843[5];
  int32_t hpBarX;
  int32_t hpBarY;
  int32_t hpBarWidth;
  int32_t hpBarHeight;       // 6
  int32_t selectRect[4];     // x, y, width, height from the sprite centre
  int32_t collisionRect[4];
  int32_t circleSize;        // which of the 64 selection circles
  int32_t circleX;
  int32_t circleY;
  int32_t weaponStart[8][2];           // missile start per direction
  int32_t moveStride[8][64][2];        // dx, dy per direction and move step
  int32_t attackDelay;
  int32_t deathDelay;
  int32_t aniLength[UNIT_ACTION_COUNT];        // steps of each action's animation
  int32_t aniSequence[UNIT_ACTION_COUNT][64];  // frame within a direction, per step
  int32_t moveMethod;        // 0 eight facings, otherwise sixteen
  int32_t spriteFileCount;
  int32_t frameCount[UNIT_ACTION_COUNT];       // frames of each action in the bundle
  int32_t directionStart[UNIT_ACTION_COUNT][UNIT_DIRECTION_COUNT];
  int32_t mirrorDirections;  // 9 when directions 5-7 are mirrored 3-1, else 0
  int32_t exitX;
  int32_t exitY;
  uint8_t unused9240[4];
  int32_t soundFileCount;
  uint32_t attackSoundChance;  // 1 in this value
  int32_t soundCount[UNIT_SOUND_KIND_COUNT];   // sounds of each kind in the bundle
  int32_t soundStep[UNIT_SOUND_KIND_COUNT];
  uint8_t unused9324[16];
  int32_t attackPoints[8];       // steps at which an attack strikes, -1 ends
  int32_t attackSoundSteps[8];   // -1 ends
};
FEN_RECORD_SIZE(UnitTypeRecord, 9404);
FEN_RECORD_OFFSET(UnitTypeRecord, dataFolder, 4);
FEN_RECORD_OFFSET(UnitTypeRecord, name, 268);
FEN_RECORD_OFFSET(UnitTypeRecord, unitKind, 332);
FEN_RECORD_OFFSET(UnitTypeRecord, hp, 340);
FEN_RECORD_OFFSET(UnitTypeRecord, vpShare, 376);
FEN_RECORD_OFFSET(UnitTypeRecord, moveType, 380);
FEN_RECORD_OFFSET(UnitTypeRecord, buildTime, 396);
FEN_RECORD_OFFSET(UnitTypeRecord, groundWeapon, 416);
FEN_RECORD_OFFSET(UnitTypeRecord, airRange, 436);
FEN_RECORD_OFFSET(UnitTypeRecord, pointFormulaKind, 440);
FEN_RECORD_OFFSET(UnitTypeRecord, expStep, 444);
FEN_RECORD_OFFSET(UnitTypeRecord, counterPriority, 448);
FEN_RECORD_OFFSET(UnitTypeRecord, selfHeal, 456);
FEN_RECORD_OFFSET(UnitTypeRecord, catchType, 464);
FEN_RECORD_OFFSET(UnitTypeRecord, combineUnit, 468);
FEN_RECORD_OFFSET(UnitTypeRecord, disguiseUnit, 484);
FEN_RECORD_OFFSET(UnitTypeRecord, commandFlags, 492);
FEN_RECORD_OFFSET(UnitTypeRecord, abilityFlags, 504);
FEN_RECORD_OFFSET(UnitTypeRecord, requiredCount, 508);
FEN_RECORD_OFFSET(UnitTypeRecord, requiredTypes, 512);
FEN_RECORD_OFFSET(UnitTypeRecord, buildableCount, 576);
FEN_RECORD_OFFSET(UnitTypeRecord, buildableTypes, 580);
FEN_RECORD_OFFSET(UnitTypeRecord, producibleCount, 644);
FEN_RECORD_OFFSET(UnitTypeRecord, producibleTypes, 648);
FEN_RECORD_OFFSET(UnitTypeRecord, upgradeCount, 712);
FEN_RECORD_OFFSET(UnitTypeRecord, upgradeTypes, 716);
FEN_RECORD_OFFSET(UnitTypeRecord, hotkey, 780);
FEN_RECORD_OFFSET(UnitTypeRecord, itemCount, 783);
FEN_RECORD_OFFSET(UnitTypeRecord, itemTypes, 784);
FEN_RECORD_OFFSET(UnitTypeRecord, attackSpeedStep, 800);
FEN_RECORD_OFFSET(UnitTypeRecord, poisonStep, 805);
FEN_RECORD_OFFSET(UnitTypeRecord, rangeMax, 806);
FEN_RECORD_OFFSET(UnitTypeRecord, poisonMax, 814);
FEN_RECORD_OFFSET(UnitTypeRecord, gridWidth, 816);
FEN_RECORD_OFFSET(UnitTypeRecord, fireBlend, 824);
FEN_RECORD_OFFSET(UnitTypeRecord, fireDrawMode, 832);
FEN_RECORD_OFFSET(UnitTypeRecord, completeFlags, 836);
FEN_RECORD_OFFSET(UnitTypeRecord, completeBlend, 840);
FEN_RECORD_OFFSET(UnitTypeRecord, hpBarX, 848);
FEN_RECORD_OFFSET(UnitTypeRecord, hpBarHeight, 860);
FEN_RECORD_OFFSET(UnitTypeRecord, selectRect, 864);
FEN_RECORD_OFFSET(UnitTypeRecord, collisionRect, 880);
FEN_RECORD_OFFSET(UnitTypeRecord, circleSize, 896);
FEN_RECORD_OFFSET(UnitTypeRecord, weaponStart, 908);
FEN_RECORD_OFFSET(UnitTypeRecord, moveStride, 972);
FEN_RECORD_OFFSET(UnitTypeRecord, attackDelay, 5068);
FEN_RECORD_OFFSET(UnitTypeRecord, deathDelay, 5072);
FEN_RECORD_OFFSET(UnitTypeRecord, aniLength, 5076);
FEN_RECORD_OFFSET(UnitTypeRecord, aniSequence, 5132);
FEN_RECORD_OFFSET(UnitTypeRecord, moveMethod, 8716);
FEN_RECORD_OFFSET(UnitTypeRecord, spriteFileCount, 8720);
FEN_RECORD_OFFSET(UnitTypeRecord, frameCount, 8724);
FEN_RECORD_OFFSET(UnitTypeRecord, directionStart, 8780);
FEN_RECORD_OFFSET(UnitTypeRecord, mirrorDirections, 9228);
FEN_RECORD_OFFSET(UnitTypeRecord, exitX, 9232);
FEN_RECORD_OFFSET(UnitTypeRecord, soundFileCount, 9244);
FEN_RECORD_OFFSET(UnitTypeRecord, attackSoundChance, 9248);
FEN_RECORD_OFFSET(UnitTypeRecord, soundCount, 9252);
FEN_RECORD_OFFSET(UnitTypeRecord, soundStep, 9288);
FEN_RECORD_OFFSET(UnitTypeRecord, attackPoints, 9340);
FEN_RECORD_OFFSET(UnitTypeRecord, attackSoundSteps, 9372);
