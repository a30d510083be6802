#include "game/session/front_end_flow.h"

#include "game/commands/transport/transport_game.h"
#include "game/frontend/menu/front_end_calls.h"
#include "game/frontend/menu/menu_pages.h"
#include "game/interface/layout_state.h"
#include "game/media/music_control.h"
#include "game/replay/replay_player.h"
#include "game/session/computer_players_install.h"
#include "game/session/front_end_game_start.h"
#include "game/session/game_loop.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/opening_movies.h"
#include "game/session/scenario_block.h"
#include "game/shell/launch/launch_line.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/movie/movie_player.h"

std::atomic<int32_t> gFrontEndResult{FRONT_END_BACK};

namespace {

enum : int32_t { kMenuSinglePlayer = 1, kMenuNetwork = 2, kMenuOpening = 3, kMenuEnding = 4, kMenuLeave = 5 };
enum : int32_t {
  kSoloReplay = 1,
  kSoloLocalGame = 2,
  kSoloLoad = 3,
  kSoloBack = 4,
  kSoloFirstCampaign = 5,
  kSoloLastCampaign = 8,
};

// A clear screen for the next full-screen page: the sample pages leave their
// black unpainted, so whatever was on the screen before (the loading
// picture, the page before) would show through.
void ClearForPage() {
  CursorHide();
  DisplayClear();
  CursorShow();
}

// A campaign from its first stage; the campaign is the local side, which
// also chooses the interface's pictures.
void Campaign(int32_t campaign) {
  gLocalTribe = static_cast<uint32_t>(campaign);
  gScenarioBlock.stageNumber = 0;
  if (!FrontEndStageStart()) return;
  DisplayClear();
  RunGameLoop();
}

// A saved game chosen on the load page.
void LoadedGame() {
  ClearForPage();
  if (!LoadGamePage()) return;
  CursorHide();
  DisplayClear();
  CursorShow();
  RunGameLoop();
}

// A replay chosen in the replay list window, played from its map.
void Replay() {
  if (ReplayListOpen()) {
    ReplayPrepareLoad();
    if (LoadSavedGame(ReplayLoaded().path, 0, ReplayLoaded().origin)) {
      ComputerPlayersResume();
      StartReplayPlayback();
      FrontEndGameRun();
      ReplayPlaybackReset();
    }
  }
  gReplayPlaying.store(false, std::memory_order_release);
}

}  // namespace

void FrontEndMenuLoop() {
  if (gLaunchFields.launch != 0) return FrontEndCommandLineGame();
  for (;;) {
    InputReset();
    CursorSetImage(0);
    ClearForPage();
    switch (MainMenuPage()) {
      case kMenuSinglePlayer:
        FrontEndSinglePlayer();
        break;
      case kMenuNetwork:
        FrontEndMultiplayer();
        break;
      case kMenuOpening:
        CursorHide();
        OpeningMoviesPlay();
        CursorShow();
        MusicSetType(MUSIC_TYPE_MENU);
        break;
      case kMenuEnding:
        CursorHide();
        FrontEndEndingMovie();
        CursorShow();
        MusicSetType(MUSIC_TYPE_MENU);
        break;
      case kMenuLeave:
        DisplayClear();
        return;
      default:
        break;  // the menu again
    }
  }
}

void FrontEndSinglePlayer() {
  for (;;) {
    FrontEndMenuState();
    ClearForPage();
    const int32_t choice = SinglePlayerPage();
    if (choice == kSoloBack) return;
    if (choice == kSoloReplay) Replay();
    if (choice == kSoloLocalGame) FrontEndLocalGame();
    if (choice == kSoloLoad) LoadedGame();
    if (choice >= kSoloFirstCampaign && choice <= kSoloLastCampaign) Campaign(choice - kSoloFirstCampaign);
    MusicSetType(MUSIC_TYPE_MENU);
  }
}

void FrontEndEndingMovie() {
  DisplayClear();
  MusicSetType(MUSIC_TYPE_SILENCE);
  gAppContext.movieArchivePath = content::kMovieArchive;
  gAppContext.movieArchiveMember = content::kEndingMovieMember;
  VideoPlayArchiveEntry(0, -1);
  ScreenFadeOut();
  DisplayClear();
}
