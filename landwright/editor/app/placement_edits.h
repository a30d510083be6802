// What the placement dialogs write, without their windows: a berry bush's
// amount (one bush, or every bush on the map) and an item's amount with the
// item number that amount shows.
#pragma once

#include <cstdint>

inline constexpr int32_t kBerryAmountMin = 1, kBerryAmountMax = 60000;
inline constexpr int32_t kItemAmountMin = 1, kItemAmountMax = 100000;

// The bush's left cell: a right-hand cell gives the cell to its left.
int32_t BerryLeftCell(int32_t cx, int32_t cy);
// The amount the bush's left cell holds.
int32_t BerryAmountAt(int32_t cx, int32_t cy);
// An amount as the berry dialog takes it: 0 and below 1, above 60,000 60,000.
int32_t BerryAmountLimited(int64_t amount);
// Stores `amount` and its picture stage in the bush's left cell, keeping the
// cell's other bits.
void BerrySetAmount(int32_t cx, int32_t cy, int32_t amount);
// Every bush's left cell on the map takes `amount` and its stage.
void BerrySetAllAmounts(int32_t amount);

// The item's amount limited to 1-100,000.
int32_t ItemAmountOf(uint32_t object);
// Stores the amount, limited to 1-100,000, and the item number it shows:
// 1, plus one from 500, from 1,000 and from 2,500.
void ItemSetAmount(uint32_t object, int64_t amount);
