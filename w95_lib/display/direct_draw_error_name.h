// Names of the display's result codes, for fatal messages.
#pragma once

#include <span>

#include "platform/display/dd_results.h"

struct DirectDrawErrorEntry {
  plat::HRESULT code;
  const char* name;
};

// Every result code the display knows with its name, in search order, ended
// by {-1, "DDERR_UNKNOW "}, the name of every code not in the table.
std::span<const DirectDrawErrorEntry> DirectDrawErrorTable();

// Sets gDisplayState.lastErrorName to the name of gDisplayState.lastResult.
void DirectDrawErrorName();
