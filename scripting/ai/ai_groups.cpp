/*
 * Keeps two records of group membership: the low byte of each unit's order flags, and the kind and
 * member count in the player's group table. A table entry is free while its kind is 0, and
 * searches start at 1 because group 0 means no group. Byte and count change separately except in
 * AiMoveToGroup, which updates both.
 */
#include "scripting/ai/ai_groups.h"

#include "scripting/ai/ai_unit_checks.h"
#include "scripting/ai_state/ai_state.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

int32_t AiUnitGroup(uint32_t unit) { return AiGroupOfByte(UnitAt(unit).orderFlags); }

void AiSetUnitGroup(uint32_t unit, int32_t group) {
  // Masks the group to 8 bits and keeps the other flags: 0x1203 given group 5 becomes 0x1205.
  UnitRecord& u = UnitAt(unit);
  u.orderFlags = (u.orderFlags & ~0xFFu) | (static_cast<uint32_t>(group) & 0xFFu);
}

int32_t AiFindGroup(int p, int32_t kind, uint32_t unit) {
  if (!AiValidPlayer(p)) return -1;
  for (int32_t g = 1; g < AI_GROUPS; ++g) {
    const AiGroup& group = gAiState.groups[p][g];
    if (group.kind == kind && group.unit == unit) return g;
  }
  return -1;
}

int32_t AiAllocGroup(int p, int32_t kind) {
  if (!AiValidPlayer(p)) return -1;
  for (int32_t g = 1; g < AI_GROUPS; ++g) {
    AiGroup& group = gAiState.groups[p][g];
    if (group.kind != 0) continue;
    group.kind = kind;
    group.age = 0;
    return g;
  }
  return -1;
}

void AiLeaveGroup(uint32_t unit) {
  if (!UnitOffsetValid(unit)) return;
  const UnitRecord& u = UnitAt(unit);
  const int32_t g = AiGroupOfByte(u.orderFlags);
  if (!AiValidPlayer(static_cast<int>(u.owner)) || g == 0) return;
  AiGroup& group = gAiState.groups[u.owner][g];
  if (group.kind == 0) return;
  if (group.count > 0) --group.count;
  if (group.count == 0) group.kind = 0;
}

uint32_t AiFirstMember(int p, int32_t g) {
  // An empty group answers 0 at once, without a walk over the live list.
  if (!AiValidPlayer(p) || g <= 0 || g >= AI_GROUPS || gAiState.groups[p][g].count == 0) return 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner == static_cast<uint32_t>(p) && AiGroupOfByte(r.orderFlags) == g && (r.life & LIFE_DEAD) == 0) return u;
  }
  return 0;
}

void AiMoveToGroup(uint32_t unit, int32_t group) {
  const UnitRecord& u = UnitAt(unit);
  if (!AiValidPlayer(static_cast<int>(u.owner)) || group <= 0 || group >= AI_GROUPS) return;
  AiGroup(&groups)[AI_GROUPS] = gAiState.groups[u.owner];
  const int32_t old = AiGroupOfByte(u.orderFlags);
  // The byte must still name a group that counts the unit: AiLeaveGroup lowers the count but keeps
  // the byte. An old group emptied here keeps its kind.
  if (old != 0 && groups[old].count > 0) --groups[old].count;
  AiSetUnitGroup(unit, group);
  ++groups[group].count;
}
