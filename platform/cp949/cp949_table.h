// Layout of the generated CP949 code table (cp949_table.cpp). Internal to the
// cp949 module.
#pragma once

#include <cstdint>

namespace plat::cp949::detail {

inline constexpr unsigned kLeadFirst = 0x81;   // first lead byte
inline constexpr unsigned kLeadLast = 0xFE;    // last lead byte
inline constexpr unsigned kTrailFirst = 0x41;  // lowest trail byte of any row
inline constexpr unsigned kTrailLast = 0xFE;   // highest trail byte of any row
inline constexpr unsigned kLeadCount = kLeadLast - kLeadFirst + 1;
inline constexpr unsigned kTrailCount = kTrailLast - kTrailFirst + 1;

// Code point of each pair, 0 where the pair is unmapped. Every entry is a BMP
// code point of at least U+0080, and no code point appears twice.
extern const uint16_t kToUnicode[kLeadCount][kTrailCount];

}  // namespace plat::cp949::detail
