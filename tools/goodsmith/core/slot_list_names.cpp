/*
 * Builds the slot list's texts by pairing each slot number with a name from a fixed UTF-8 table
 * and converting that name to CP949.
 */
#include "tools/goodsmith/core/slot_list_names.h"

#include <cstdio>

#include "platform/cp949/cp949.h"
#include "world/records/item_slot_table.h"

namespace {

// Slots 23 to 31 are "Null".
constexpr const char* kNamed[] = {
    "Null",           "Food Small",    "Food Middle",   "Food Large",   "Food Big",
    "Soldier's Fire Bow", "Soldier's Poison Bow", "Knight's Spear", "Dino's Fang", "Powerman's Shield",
    "Medical Plant",  "Medical Herb",  "위장의 물약",   "Dragon's Pearl", "망각의 시간",
    "천상검",         "백금상자",      "화산신의 창",   "Tarnic검",     "네투카의 검",
    "티라노의 눈",    "달의 방패",     "뉴얼리의 지팡이",
};

}  // namespace

std::vector<std::string> GoodsmithSlotEntries() {
  std::vector<std::string> entries;
  for (int n = 0; n < ITEM_SLOT_COUNT; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d ", n);
    // The table holds 23 names, for slots 0 to 22, so slot 23 is the first to take the fallback.
    const char* name = n < static_cast<int>(std::size(kNamed)) ? kNamed[n] : "Null";
    entries.push_back(number + plat::cp949::FromUtf8(name));
  }
  return entries;
}
