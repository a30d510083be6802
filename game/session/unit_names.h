// The units' own names: the header block's table of 255 names of at most 19
// bytes (entries 1-255; entry 0 is never handed out, an empty entry is free).
// A text is taken as the table would store it: cut to 19 bytes, never inside
// a double-byte character, and compared with each entry within its 20 bytes.
#pragma once

#include <cstdint>
#include <string_view>

// The index (1-255) of the entry that holds the text, or 0 when none does or
// the text is empty.
int32_t UnitNameFind(std::string_view text);

// The index of the entry that holds the text; otherwise the first free entry
// receives it. 0 (failure) for an empty text or a full table.
int32_t UnitNameAdd(std::string_view text);

// Frees entry `index` unless a unit of the live or the dying list still
// carries it. True when the entry was freed.
bool UnitNameRelease(int32_t index);
