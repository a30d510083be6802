// The owner of the container's "TRIGGERS" member: the scenario scripts'
// trigger block itself. A member no larger than the block loads over a reset
// block (what a shorter member does not hold is as a new map has it, never
// the previous game's), and a save writes the block as it stands.
#pragma once

#include "game/session/map_member_owner.h"

MapMemberOwner& TriggerBlockMemberOwner();
