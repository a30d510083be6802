// The effect pool as maps and saved games hold it: the member "OBB" of
// 86,016 bytes (the 512 records as they lie in memory) and its two list
// heads, which travel in the header block (active 0x1434, free 0x1438).
// A pool from a file is checked before anything walks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr char EFFECT_POOL_MEMBER[] = "OBB";
inline constexpr size_t EFFECT_POOL_BYTES = 86016;

// True when the bytes are 512 records whose lists are sound: both heads and
// every link 0 or k x 168 for a record 1-511, the two lists together holding
// records 1-511 once each without cycles and with agreeing back links; and
// every active record has `kind` <= 106, `source` and `target` 0 or a unit
// slot, `hitCount` <= 16 and its struck units 0 or unit slots (a bouncing
// shot's three victims likewise). Free records are not looked at: nothing
// reads them before a creator fills them.
bool EffectPoolValidate(std::span<const uint8_t> pool, uint32_t activeHead, uint32_t freeHead);

// Checks the member and, when it passes, makes it the pool and the heads the
// header block's; false leaves both as they were.
bool EffectPoolRead(std::span<const uint8_t> pool, uint32_t activeHead, uint32_t freeHead);

// The pool's 86,016 bytes as the member stores them.
std::string EffectPoolWrite();
