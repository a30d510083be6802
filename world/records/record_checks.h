// The ranges a record must keep to be loaded: counts within their lists,
// listed numbers within their tables, drawing modes and mirroring the game
// can act on, and -1-ended lists that end inside their fields. The bundle
// writers refuse a record that fails them and the loaders refuse a bundle
// whose record fails them, so no loaded record indexes past a table.
#pragma once

#include "world/records/item_record.h"
#include "world/records/unit_type_record.h"
#include "world/records/upgrade_record.h"
#include "world/records/weapon_record.h"

inline constexpr int32_t UPGRADE_COUNT = 64;
inline constexpr int32_t ITEM_COUNT = 150;
inline constexpr int32_t BLIT_MODE_COUNT = 10;

// The name of the first field out of range, or nullptr when the record checks.
const char* UnitTypeRecordFault(const UnitTypeRecord& record);
const char* WeaponRecordFault(const WeaponRecord& record);
// The table records' list counts within their lists (the game clamps them
// where it reads; an editor must not show or index past them).
const char* ItemRecordFault(const ItemRecord& record);
const char* UpgradeRecordFault(const UpgradeRecord& record);
