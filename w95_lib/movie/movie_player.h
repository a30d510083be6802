// Full-screen movies: the opening movies and the briefing and ending movies,
// played modally on the game thread into the display's back surface until the
// last frame or until a stop is requested. The window thread paints the window
// black while gAppContext.moviePlaying is set and turns a key press or click
// into VideoRequestStop. The sound of a movie plays through the sound
// channels' mixer (silent without sound).
//
// What to play and where is read from, and the playing, stop-request and
// failure flags are written to, gAppContext.
#pragma once

#include <cstdint>
#include <span>

#include "platform/media/movie.h"
#include "platform/win/win_types.h"

// Plays the movie file named by gAppContext.movieFileName (below the game
// folder) at (x, y), or centred on the display when y is -1. A file that does
// not open as a movie sets gAppContext.movieFailed and returns at once; a
// movie played to its end or stopped clears it.
void VideoPlayFile(int32_t x, int32_t y);

// The same for member gAppContext.movieArchiveMember of the archive
// gAppContext.movieArchivePath, played in place from the archive file (the
// member must be stored). False, with the failure flag set, when the member
// cannot be loaded or does not open as a movie; true when it played.
bool VideoPlayArchiveEntry(int32_t x, int32_t y);

// The same for a movie held in memory.
void VideoPlayMemory(std::span<const uint8_t> bytes, int32_t x, int32_t y);

// Decodes the movie's current frame into the back surface at
// (gAppContext.movieX, gAppContext.movieY), clipped to the surface, presents
// it and moves on; the last frame sets the stop request instead, and a movie
// of one frame stays on it.
void VideoShowFrame(plat::media::Movie& movie);

// Copies the movie's current picture to (x, y) of the back surface, clipped to
// it, in the surface's pixel layout. A lost surface is restored once; false,
// with nothing copied, when the surface cannot be locked. The lock's result
// stays in gDisplayState.lastResult.
bool VideoCopyToBack(plat::media::Movie& movie, int32_t x, int32_t y);

// Ends the playing movie after the frame in progress. Any thread.
void VideoRequestStop();

// The main window's paint while a movie plays (window thread): whatever of
// the window was invalid becomes black on the screen, so that nothing but the
// movie shows.
void PaintBlack(plat::HWND window);
