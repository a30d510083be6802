// Plugs the avatars into the game: the world's training entry, item
// copy-back and drops, the game start's backup, the game kinds' restore and
// production set-up, the container's "AVATAR" member, the room's block and
// own record, and the login windows' avatar record.
#pragma once

void AvatarsInstall();
