// Plugs the in-game pages, the result screen, the statistics overlay and the
// campaign stages into the game's call tables: the session's stage and
// result entries, the frame's overlay and page passes, the transport's
// waiting page, the keys' and panel buttons' pages, the triggers' and game
// types' score entries, and what the pages ask of the interface.
#pragma once

void InGamePagesInstall();
