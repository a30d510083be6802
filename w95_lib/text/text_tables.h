// The game's text tables of the text archive, loaded at start-up on the window
// thread before the main window exists and kept for the whole run:
//  - gMessageLines, the message lines (a line text, line_text.h) of the
//    member the start-up names (member 0): every text of the game and its
//    windows is one of these lines, by number (line 24 is the caption of the
//    fatal archive box);
//  - seven numbered text tables (text_list.h) from members 2 to 8: unit and
//    building type names, weapon names, magic names, upgrade names, upgrade
//    descriptions, item names and item descriptions, which the data loaders
//    copy into their records.
// Callers may keep the texts they look up for the rest of the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "w95_lib/text/line_text.h"
#include "w95_lib/text/text_list.h"

extern LineText gMessageLines;
extern TextList gUnitTypeNames;         // member 2, by type 0-169
extern TextList gWeaponNames;           // member 3
extern TextList gMagicNames;            // member 4
extern TextList gUpgradeNames;          // member 5
extern TextList gUpgradeDescriptions;   // member 6
extern TextList gItemNames;             // member 7
extern TextList gItemDescriptions;      // member 8

// Loads the message lines from `messageMember` of the archive, then members 2
// to 8 in order into their tables, each read through the process-wide archive
// reader. False as soon as a member cannot be read or parsed; the tables
// loaded before it stay, the failing one is left empty, the later ones are not
// touched. Start-up goes on either way: a missing text reads as empty.
bool LoadTextTables(std::string_view archivePath, uint32_t messageMember);

// Frees the message lines (at exit).
void FreeMessageLines();

// Empties the message lines and all seven tables (tests).
void TextTablesReset();
