// Icons already looked up through their colour tables, kept between frames:
// the panel draws the same few pictures through the same tables every frame.
// An entry is used only while its picture's bytes and its table's colours
// are byte for byte those asked for, so a picture drawn from the cache is
// always exactly its lookup through the table.
#pragma once

#include <cstdint>

// The screen pixels of a size x size picture through `table`, whole or at
// half size (every second pixel of every second row): (size / step) rows of
// (size / step) pixels. Valid until the next call.
const uint16_t* IconLookUp(const uint8_t* picture, int32_t size, bool half, const uint16_t* table);

// Forgets every entry (tests).
void IconCacheReset();
