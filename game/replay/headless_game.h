// A game run without a window or content set (fen_replayrun, the replay
// tests and benchmark): the loader's hooks for maps made by the world
// runner (no tile-set archive, a fixed save time), and the session's calls
// to the transport, the game types, the computer players and the replay.
#pragma once

void ReplayHeadlessLoader();
// `replay`: recording and playback installed too.
void ReplayHeadlessCalls(bool replay = true);
