// The opening movies: members 0, 1 and 2 of the movie archive, one after
// another, centred in a 640 x 480 display mode with the music silent. Played
// once at the first boot (no setup file yet) and again from the main menu.
#pragma once

// Clears the screen, sets 640 x 480 (the depth kept), clears, silences the
// music, plays the three movies centred with a clear between them, fades
// out, clears, and goes back to 800 x 600 with a clear. A movie that cannot
// be played is skipped.
void OpeningMoviesPlay();
