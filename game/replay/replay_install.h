// Puts the recorder and the player into the tables of the parts that call
// them: the transport (recording start, each executed record, the feed), the
// session (playback state, sound pacing, the view track's step), the map
// loader (the replay's tribe) and the commands (the recorded kind of game).
// ReplayInstall also gives the command panel and its click handlers the
// playback state and controls.
#pragma once

#include <cstdint>

void ReplayCoreInstall();
// `gameVersion` answers the running game's version.
void ReplayInstall(uint32_t (*gameVersion)());
