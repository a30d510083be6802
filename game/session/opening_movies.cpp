/*
 * Plays the opening movies in sequence through the shared application context, changing the
 * display mode before and after them.
 */
#include "game/session/opening_movies.h"

#include "w95_lib/members/content_members.h"
#include "game/media/music_control.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/display/display.h"
#include "w95_lib/movie/movie_player.h"

namespace {

void SetMode(int32_t width, int32_t height) {
  DisplaySetMode(gAppContext.mainWindow, width, height, gDisplayState.bitsPerPixel);
}

}  // namespace

void OpeningMoviesPlay() {
  DisplayClear();
  SetMode(640, 480);
  DisplayClear();
  MusicSetType(MUSIC_TYPE_SILENCE);
  bool first = true;
  for (uint32_t member : content::kOpeningMovieMembers) {
    if (!first) DisplayClear();
    first = false;
    // The player is given no file or member in its arguments, so both context fields must be set
    // before each call.
    gAppContext.movieArchivePath = content::kMovieArchive;
    gAppContext.movieArchiveMember = member;
    VideoPlayArchiveEntry(0, -1);
  }
  // The fade comes before the mode change, so it runs while the movies' mode is still set.
  ScreenFadeOut();
  DisplayClear();
  SetMode(800, 600);
  DisplayClear();
}
