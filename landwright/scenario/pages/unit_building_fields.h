// The Unit and Buildings page's values of one unit type's override (enabled
// flag, the eight players' build permission, name, points and costs) and the
// tree of unit types the page lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "landwright/scenario/pages/ranged_fields.h"
#include "world/records/override_records.h"

inline constexpr int UNIT_NAME_MAX = 63;
inline constexpr int UNIT_VALUE_COUNT = 7;  // hp, mp, op, dp, build time, berry, water
inline constexpr int64_t UNIT_VALUE_MAX = 9999999;
inline constexpr int kUnitValueEdits[UNIT_VALUE_COUNT] = {1172, 1171, 1179, 1180, 1244, 1181, 1245};
inline constexpr int kUnitBuildableBoxes[OVERRIDE_PLAYER_COUNT] = {1166, 1167, 1168, 1169, 1170, 1145, 1146, 1147};

struct UnitEntryView {
  bool enabled = false;
  bool buildable[OVERRIDE_PLAYER_COUNT] = {};
  std::string name;
  std::string values[UNIT_VALUE_COUNT];
};

UnitEntryView UnitLoadEntry(const UnitOverride& record);
// Checks every field first: a refused one stores nothing. A name longer than
// 63 bytes is cut.
RangedRead UnitStoreEntry(const UnitEntryView& view, UnitOverride& record);

// The tree's layout: a number below -1 opens a group labelled T9:|number|, -1
// closes the innermost group, 0 and above adds that unit type.
inline constexpr int UNIT_TYPE_TREE_LENGTH = 172;
extern const int32_t kUnitTypeTree[UNIT_TYPE_TREE_LENGTH];

struct UnitTreeNode {
  int32_t number;  // a group's (negative) text number, or a unit type
  std::vector<UnitTreeNode> children;
};
// The tree the layout builds (an extra closing marker does nothing).
std::vector<UnitTreeNode> UnitTypeTreeBuild();
