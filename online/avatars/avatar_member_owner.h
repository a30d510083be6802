// The owner of the container's "AVATAR" member: a load stages the member
// (at most the block's size) and puts it over a cleared block on commit; a
// save writes the block whole.
#pragma once

#include "game/session/map_member_owner.h"

MapMemberOwner& AvatarMemberOwner();
