// Reading the lobby windows' lists: an entry's text and the rows shown whole.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/win_types.h"

// The text of entry `index`; empty when there is none.
std::string ListItemText(plat::HWND list, int32_t index);
// The rows a list shows whole: its height over its item height (at least 1).
int32_t ListRows(plat::HWND list);
