// The game version: maps, saved games, replays, hosted sessions and the result
// file compare or print it.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> gGameVersion;

// Reads member 9 of archive "VK7_01.QVC" and assembles the version: the low 16
// bits are the u16 at byte 14, bits 16-23 the byte at 31, bits 24-31 the byte
// at 32. 0 when the member cannot be read or is too short to hold byte 32;
// bytes past the first 48 are not used.
uint32_t GameVersionRead();
