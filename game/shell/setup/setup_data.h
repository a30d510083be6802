// The game's settings: one 8,176-byte block that lives in memory for the whole
// run and is stored byte for byte in "_SETUP.DAT" in the game's folder. Boot
// reads it once; every window that changes one of its fields writes it back
// whole. Bytes the game does not name are kept as read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/records/packed.h"

// One entry of the remembered game server list.
struct FEN_PACKED SetupServerEntry {
  char name[48];     // empty: a free entry
  char address[80];
  uint8_t unused[64];
};
FEN_RECORD_SIZE(SetupServerEntry, 192);

inline constexpr size_t kSetupServerEntries = 37;  // the entries that fit in the block

struct FEN_PACKED SetupData {
  char id[15];                 // "VK7 SETUP DATA ", written when the file is created, never checked
  uint8_t endOfText;           // 0x1A
  uint32_t formatWord;         // 2, not read
  uint32_t runCount;           // +1 at every boot
  uint8_t reserved24[4];
  uint32_t gameSpeed;          // index into the tick interval table: 0 fastest (45 ms) .. 15 slowest (142 ms)
  uint32_t scrollSpeed;        // 0-15
  uint32_t fogOption;          // 1 fog of war, 0 the map shown revealed
  uint8_t reserved40[4];
  uint32_t word44;             // 1, not read
  uint32_t screenWidth;        // 800 (640 when the display lacks the mode)
  uint32_t screenHeight;       // 600 (480)
  uint32_t displayFlags;       // kSetupStandardUnitSprites
  uint32_t musicLevel;         // a step s of 0-15 stored as s x 0x1111, read back as value >> 12
  int32_t effectsAttenuation;  // hundredths of a decibel, -10000 silent .. 0 full
  uint32_t word68;             // 1, not read
  uint32_t optionToggle;       // the options page's on/off choice that nothing else reads
  uint8_t reserved76[644];
  char loginName[32];          // lobby login name
  char directName[32];         // name for direct connections
  uint8_t reserved784[32];
  char lanName[32];            // local-network player name
  char directAddress[128];     // address for direct connections
  SetupServerEntry servers[kSetupServerEntries];
  uint8_t reserved8080[96];
};
FEN_RECORD_SIZE(SetupData, 8176);
FEN_RECORD_OFFSET(SetupData, endOfText, 15);
FEN_RECORD_OFFSET(SetupData, formatWord, 16);
FEN_RECORD_OFFSET(SetupData, runCount, 20);
FEN_RECORD_OFFSET(SetupData, gameSpeed, 28);
FEN_RECORD_OFFSET(SetupData, scrollSpeed, 32);
FEN_RECORD_OFFSET(SetupData, fogOption, 36);
FEN_RECORD_OFFSET(SetupData, word44, 44);
FEN_RECORD_OFFSET(SetupData, screenWidth, 48);
FEN_RECORD_OFFSET(SetupData, screenHeight, 52);
FEN_RECORD_OFFSET(SetupData, displayFlags, 56);
FEN_RECORD_OFFSET(SetupData, musicLevel, 60);
FEN_RECORD_OFFSET(SetupData, effectsAttenuation, 64);
FEN_RECORD_OFFSET(SetupData, word68, 68);
FEN_RECORD_OFFSET(SetupData, optionToggle, 72);
FEN_RECORD_OFFSET(SetupData, loginName, 720);
FEN_RECORD_OFFSET(SetupData, directName, 752);
FEN_RECORD_OFFSET(SetupData, lanName, 816);
FEN_RECORD_OFFSET(SetupData, directAddress, 848);
FEN_RECORD_OFFSET(SetupData, servers, 976);

inline constexpr std::string_view kSetupFileName = "_SETUP.DAT";
inline constexpr std::string_view kSetupId = "VK7 SETUP DATA ";
// displayFlags: use the standard unit death frames, not the alternative set of archive 20.
inline constexpr uint32_t kSetupStandardUnitSprites = 0x20;
inline constexpr uint32_t kSetupDefaultMusicLevel = 0x9FFF;

// The block of this run. Boot reads it before anything else uses it; after
// that the game thread and the network windows (while the game thread waits
// for them) change it.
// The block is 4-aligned, so its 32-bit words lie aligned as well.
alignas(4) extern SetupData gSetupData;

// The sprite-set word (displayFlags) as an ordinary word of gSetupData, for
// the unit loaders that read and flip it.
uint32_t* SetupSpriteSetWord();
// The fog option (word +36), the one word the world's fog, the renderer and
// the minimap read: the world's fog-option hook.
uint32_t SetupFogOption();

// The block as a new file holds it: the id, the defaults, every other byte 0.
SetupData SetupDataDefaults();
// Puts the defaults back into gSetupData (start of boot, tests).
void SetupDataReset();

// Reads "_SETUP.DAT" of the game folder over gSetupData. True only when the
// whole block was read; a missing file leaves the block as it was, a short one
// replaces the bytes it holds and keeps the rest.
bool SetupDataRead();
// Writes the whole block to "_SETUP.DAT", replacing the file in one step: a
// failed write keeps the previous file, is logged, and gSetupData stays valid
// for this run. False when it failed.
bool SetupDataWrite();

// Boot's handling of the file: read it; when nothing whole was read, the id
// goes in and the file is written; then the run counter goes up by one and the
// file is written again. True when the file was not read, that is on the first
// run, when the opening movies play.
bool SetupDataBootLoad();

// The milliseconds per tick of a game speed: entries 0-15 for the game
// speeds, 16 (a second 142) for the slowest replay speed; anything larger
// counts as 16.
inline constexpr uint32_t kTickIntervals[17] = {45, 47, 50, 52, 55, 58, 62, 66, 71, 76, 83, 90, 100, 111, 125, 142, 142};
uint32_t TickIntervalForSpeed(uint32_t gameSpeed);
