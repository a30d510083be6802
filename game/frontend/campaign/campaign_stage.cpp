#include "game/frontend/campaign/campaign_stage.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "game/frontend/results/result_screen.h"
#include "game/interface/layout_state.h"
#include "game/media/map_media.h"
#include "game/media/media_temp.h"
#include "game/media/music_control.h"
#include "game/session/game_state_flags.h"
#include "game/session/game_type_calls.h"
#include "game/session/map_container.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/ui_page/ui_page.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace {
constexpr char kStageArchive[] = "VK7_06.QVC";
constexpr int32_t kBusyCursor = 13;
constexpr int32_t kMusicSilence = 1;
constexpr int32_t kMusicBriefing = 4;
// Animated controls: played from a movie held in one of the page's raw blocks.
constexpr uint32_t kAnimatedFlags = 0x10000 | 0x20000;

std::string gStageFile;

uint32_t Campaign() { return gLocalTribe; }
uint32_t Stage() { return static_cast<uint32_t>(gScenarioBlock.stageNumber); }

// The page's animations start again from their raw blocks at the next draw.
void RestartAnimations(UiPage& page) {
  if (page.rawBlockCount == 0) return;
  for (size_t i = 0; i < page.controls.size() && i < page.animations.size(); ++i)
    if ((page.controls[i].flags & kAnimatedFlags) && page.animations[i].movie) page.animations[i].movie.reset();
}
}  // namespace

const std::string& StageFile() { return gStageFile; }

bool StageExtract(uint32_t stage, uint32_t campaign) {
  static const bool removeAtExit = std::atexit(MediaTempFolderRemove) == 0;
  (void)removeAtExit;
  const std::optional<std::string> file = MediaTempFileCreate();
  if (!file) return false;
  if (!ArchiveExtractEntry(kStageArchive, StageMember(stage, campaign), *file)) {
    plat::fs::Remove(GameFolder(), *file);
    return false;
  }
  if (!gStageFile.empty()) plat::fs::Remove(GameFolder(), gStageFile);
  gStageFile = *file;
  return LoadSavedGame(gStageFile, 0);
}

bool StageBriefing(uint32_t stage, uint32_t campaign) {
  UiPage page;
  if (!UiPageLoadEntry(page, content::kVoiceArchive, StageBriefingMember(stage, campaign))) return false;
  UiPageCentre(page, gDisplayState.width, gDisplayState.height);
  MusicSetType(kMusicBriefing);
  for (;;) {
    int32_t control = -1, state = 0;
    UiPageRunModal(page, control, state);
    if (control == kStageBriefingReplay) {
      RestartAnimations(page);
      continue;
    }
    UiPageFree(page);
    return control != kStageBriefingBack;
  }
}

bool StageStart() {
  CursorSetImage(kBusyCursor);
  const uint32_t stage = Stage(), campaign = Campaign();
  if (!StageExtract(stage, campaign)) {
    CursorSetImage(0);
    return false;
  }
  gMapHeaderBlock.mapSettings = 1;
  gMapHeaderBlock.tick = 0;
  gMapHeaderBlock.frameCount = 0;
  gGameDecided = 0;
  static_assert(sizeof gMapHeaderBlock.playerSetupCopy == sizeof gPlayerSlots);
  std::memcpy(gMapHeaderBlock.playerSetupCopy, &gPlayerSlots, sizeof gPlayerSlots);
  RestoreMasterTables();
  ApplyOverrides();
  if (gGameTypeCalls.aiBuildProducerIndex) gGameTypeCalls.aiBuildProducerIndex();
  SessionCall(gSessionCalls.computerPlayersStart);
  // The stage's copy now holds the state the stage starts in: a replay
  // copies the file the game was loaded from and plays on from it as loaded,
  // so it must not start from the map before this set-up. (Only the temporary
  // copy is written; a failure leaves the copy as extracted.)
  SaveGame(gStageFile, "stage");
  SessionCall(gSessionCalls.commandsBeginAlone);
  MusicSetType(kMusicSilence);
  MapMediaPlayStartVideo();
  CursorSetImage(0);
  return StageBriefing(Stage(), campaign);
}

int32_t StageEnd() {
  gGameDecided = 0;
  const uint32_t result = GameResult;
  SessionCall(gSessionCalls.outcomePage, result);
  if (result == RESULT_WIN) {
    MapMediaPlayEndVideo();
    gScenarioBlock.stageNumber += 1;
  }
  ResultScreenOfGame(result, static_cast<uint32_t>(gScenarioBlock.playerCount));
  return gScenarioBlock.stageNumber;
}
