// Plugs the scenario triggers into the game: the game loop's tick and frame
// passes, the renderer's frame pass, the container's and the game set-up's
// resets, the skip key, and what the triggers call of the game.
#pragma once

void TriggerHooksInstall();
