// The commands' avatar limits: a slot's avatar unit is made once, so the
// order for another is refused while one is on the map or a hall makes it.
// The panel's own tests of the map and the halls' queues answer the
// commands' entries, in the game and in every program that executes the
// game's commands (its replays and matches without a window).
#pragma once

void AvatarLimitsInstall();
