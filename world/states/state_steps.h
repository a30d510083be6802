// Steps the everyday states share.
#pragma once

#include <cstdint>

// The owner's avatar entry takes the items the unit now carries.
void AvatarUpdate(uint32_t unit);
// Picks up what lies at the target point, then updates the avatar entry.
void UnitPickUpAtTarget(uint32_t unit);
// The home point becomes the unit's position, and the order ends.
void EndOrderAtHome(uint32_t unit);
// The idle animation: the state timer + 1, back to 0 at the type's idle
// length (nothing when that is 0); true when it went back to 0.
bool IdleFrameStep(uint32_t unit);
// The effect a flash or cast of magic `kind` by the unit has just made: a new
// effect enters the active list at its head, so a head that changed during
// the call and holds that kind from that unit is the one made; 0 when none
// was made (the kind shows no flash, or it failed).
uint32_t MadeEffect(uint32_t headBefore, int32_t kind, uint32_t unit);
// Shows line `line` of the message table as the local player's announcement
// and queues the notice sound; callers test that the local player is meant.
void AnnounceMessageLine(int32_t line);
// Re-aiming: the target point becomes the target's position, and the walk
// starts again toward it.
void ReAimAtTarget(uint32_t unit);
