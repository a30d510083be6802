// Plugs the scenario triggers into the game's screen: the renderer's frame
// pass, the skip key, and what the triggers call of the view, the sounds,
// the selection and the input (their passes and resets are the game's rules,
// game_rules.h).
#pragma once

void TriggerHooksInstall();
