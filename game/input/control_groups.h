// Control groups: groups 1-15 kept in bits 0-3 of a unit's selection word
// (the keys give 1-10); assigning, selecting, cycling and centring the view
// on the selection, and the double press of a group key.
#pragma once

#include <cstdint>

inline constexpr uint32_t GROUP_DOUBLE_PRESS_MS = 400;
inline constexpr int32_t GROUP_SELECT_LIMIT = 14;

// Selects the live units of the group that are in the world, at most 14,
// the best primary score as the primary unit.
void GroupSelect(uint32_t group);
// The next existing group after the selection's, or the smallest.
void GroupCycle();
// Centres the view on the box around the selected live units.
void GroupCentre();
// A group key: with Ctrl the selection becomes the group (only with an own
// primary unit), otherwise the group is selected and a second press within
// 400 ms centres the view on it.
void GroupKey(uint32_t group);
