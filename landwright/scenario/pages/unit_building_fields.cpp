/*
 * Turns one unit type's override into the texts and flags the page edits, and back, and builds the
 * page's tree of unit types from a flat table. The seven numbers have one order, shared by
 * UnitValueOf, kUnitValueEdits and the assignments in UnitStoreEntry; a change in one must be made
 * in the others. Storing parses into locals first and touches the record only once every number
 * was accepted.
 */
#include "landwright/scenario/pages/unit_building_fields.h"

#include "platform/records/packed.h"

namespace {

int32_t UnitValueOf(const UnitOverride& r, int k) {
  const int32_t values[UNIT_VALUE_COUNT] = {r.hp, r.mp, r.op, r.dp, r.buildTime, r.berryCost, r.waterCost};
  return values[k];
}

}  // namespace

UnitEntryView UnitLoadEntry(const UnitOverride& r) {
  UnitEntryView v;
  v.enabled = r.enabled == 1;
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) v.buildable[p] = r.buildable[p] != 0;
  v.name = std::string(plat::FieldText(r.name));
  for (int k = 0; k < UNIT_VALUE_COUNT; ++k) v.values[k] = std::to_string(UnitValueOf(r, k));
  return v;
}

RangedRead UnitStoreEntry(const UnitEntryView& v, UnitOverride& r) {
  RangedRead read;
  int32_t values[UNIT_VALUE_COUNT] = {};
  for (int k = 0; k < UNIT_VALUE_COUNT; ++k) read.Read({kUnitValueEdits[k], 0, UNIT_VALUE_MAX}, v.values[k], values[k]);
  if (!read.ok) return read;
  r.enabled = v.enabled ? 1 : 0;
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) r.buildable[p] = v.buildable[p] ? 1 : 0;
  plat::SetFieldText(r.name, v.name);
  r.hp = values[0];
  r.mp = values[1];
  r.op = values[2];
  r.dp = values[3];
  r.buildTime = values[4];
  r.berryCost = values[5];
  r.waterCost = values[6];
  return read;
}

// The table has to fill UNIT_TYPE_TREE_LENGTH exactly: missing entries would be zeros, and each
// would add unit type 0 at the top level. The last -1 closes nothing.
const int32_t kUnitTypeTree[UNIT_TYPE_TREE_LENGTH] = {
    // Units.
    -81,
    -77, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 91, 92, 93, 94, 95, -1,
    -78, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, -1,
    -79, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, -1,
    -80, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 90, 87, -1,
    -83, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, -1,
    -85, 83, 84, 85, -1,
    -1,
    // Buildings.
    -82,
    -77, 96, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 111, -1,
    -78, 112, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 127, -1,
    -79, 128, 130, 131, 132, 133, 134, 135, 136, 137, 138, 143, -1,
    -80, 144, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 159, -1,
    -84, 160, 161, 162, 163, -1,
    -85, 164, -1,
    -1,
    -1,
};

std::vector<UnitTreeNode> UnitTypeTreeBuild() {
  std::vector<UnitTreeNode> roots;
  // Groups are linked in as they open; a vector may grow only at its end, so
  // the path to the innermost group is kept as indexes.
  std::vector<size_t> path;
  auto innermost = [&]() -> std::vector<UnitTreeNode>& {
    std::vector<UnitTreeNode>* level = &roots;
    for (size_t i : path) level = &(*level)[i].children;
    return *level;
  };
  for (int32_t n : kUnitTypeTree) {
    if (n == -1) {
      if (!path.empty()) path.pop_back();
      continue;
    }
    std::vector<UnitTreeNode>& into = innermost();
    into.push_back({n, {}});
    // The index is taken after the push. With -81 and -77 open the path is {0, 0}; the next -1
    // shortens it to {0}, and -78 then becomes the second child of -81.
    if (n < -1) path.push_back(into.size() - 1);
  }
  return roots;
}
