// The local tribe's interface pictures, loaded with every map or saved game:
// the icon banks of units, commands, magic, upgrades and items with their
// palettes, grey tables and the unit icons' damage tables; the panel picture
// with its six menu buttons; the eight sprites of the panel extras archive;
// and, for a replay, the replay controls.
#pragma once

#include <cstdint>

#include "w95_lib/members/content_members.h"
#include "platform/records/table_entries.h"

struct IconBanks {
  uint8_t units[content::kIconBankBytes[0]];
  uint8_t largeUnits[content::kIconBankBytes[1]];
  uint8_t commands[content::kIconBankBytes[2]];
  uint8_t magic[content::kIconBankBytes[3]];
  uint8_t upgrades[content::kIconBankBytes[4]];
  uint8_t items[content::kItemIconBankBytes];
};
extern IconBanks gIconBanks;

// The five icon palettes, in the order units, commands, magic, upgrades, items.
inline constexpr int SIDE_PALETTES = 5;
inline constexpr int DAMAGE_TABLES = 32;

struct SideInterface {
  // The first palette index of the last SideInterfaceLoad, -1 before any.
  int32_t firstPalette = -1;
  int32_t palettes[SIDE_PALETTES] = {-1, -1, -1, -1, -1};
  int32_t greyTables[SIDE_PALETTES] = {-1, -1, -1, -1, -1};
  // Table 0 the unit icons' colours, table n their red raised by n.
  int32_t damageTables[DAMAGE_TABLES] = {};
  // The store counts SideInterfaceSprites truncates to (noted by the loader).
  int32_t notedSprites = -1, notedPalettes = -1;
  int32_t panel = -1;         // the unpacked panel picture, frame 0 of the panel group
  int32_t panelPalette = -1;  // frames 1-6 follow the picture
  int32_t extras = -1;        // the first of the eight panel extras
  int32_t replayPalette = -1;
  int32_t replayControls = -1;  // the first of the eighteen, while a replay plays
};
extern SideInterface gSideInterface;

// What the loader needs of the program: the main palette's index, and
// whether a replay is playing. Unset: palette 0, no replay.
struct SideInterfaceCalls {
  int32_t (*mainPalette)() = nullptr;
  bool (*replayPlaying)() = nullptr;
};
TABLE_ENTRIES(SideInterfaceCalls, mainPalette, replayPlaying)
extern SideInterfaceCalls gSideInterfaceCalls;

// Loads the banks and tables of gLocalTribe (4 and up become 0, stored
// back); false, reported through the fatal file box, at the first member
// that is missing, unreadable or larger than its bank.
bool SideInterfaceLoad();
// Notes the store counts the next SideInterfaceSprites truncates to: the
// counts at which this set's sprites begin, so that a second map's load
// replaces the first one's instead of stacking on it.
void SideInterfaceNoteCounts();
// Truncates the stores to the noted counts and loads the panel group, the
// extras and (during a replay) the replay controls; false, reported with
// message line 65, at the first failure.
bool SideInterfaceSprites();

// Every index back to -1 (tests).
void SideInterfaceReset();
