// The menu text table: the texts that the network, lobby and replay windows
// show, as the lines of member 1 of the text archive ("VK7_17.QVC"). The
// windows name a text by its line number ("menu text N"); lines are counted as
// in every line text (w95_lib/text/line_text.h): empty lines do not count, at
// most 300 lines are kept, and a number at or beyond the count reads as the
// empty text.
//
// Loaded once by the program's start-up before any window opens and read only
// afterwards, on the window thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "w95_lib/text/line_text.h"

using MenuTextTable = LineText;

extern MenuTextTable gMenuTextTable;

// Loads the table from the member, through the process-wide archive reader.
// True when loaded, also when it had been loaded before (it is then not read
// again). A member that cannot be read leaves the table without lines.
bool MenuTextTableLoad(std::string_view archivePath, uint32_t member);
// Frees the text (at exit).
void MenuTextTableFree();
// Menu text n; the empty text when there is no such line.
inline const char* MenuText(uint32_t n) { return gMenuTextTable.Line(n); }
