// The task groups of a computer player's units: finding, taking and leaving
// a group, and a group's first member. A unit's group is the low byte of its
// order flags; groups 1-31 are the player's, 0 is none.
#pragma once

#include <cstdint>

// The first group 1-31 of that kind whose `unit` is `unit`, else -1.
int32_t AiFindGroup(int player, int32_t kind, uint32_t unit);
// The first free group 1-31, given the kind and a fresh age; -1 when all are in use.
int32_t AiAllocGroup(int player, int32_t kind);
// Takes the unit out of its group's count (freeing the group at 0); the
// unit's group byte is left for the caller to overwrite.
void AiLeaveGroup(uint32_t unit);
// The first live member of the group that is not dead; 0 for none.
uint32_t AiFirstMember(int player, int32_t group);

// Moves a unit of a computer player into `group`: its group byte, 1 more in
// the group's count and 1 less (not below 0) in its old group's.
void AiMoveToGroup(uint32_t unit, int32_t group);

// The unit's group number (0 none) and the byte's replacement.
int32_t AiUnitGroup(uint32_t unit);
void AiSetUnitGroup(uint32_t unit, int32_t group);
