#include "game/shell/tests/game_screen_program.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "game/render/frame_render.h"
#include "game/interface/input_state.h"
#include "game/session/game_loop.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/room_choices.h"
#include "game/session/room_settings.h"
#include "game/session/session_calls.h"
#include "game/shell/boot_load.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_state.h"
#include "world/services/map_view.h"
#include "w95_lib/input/software_cursor.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/state/shared_checksum.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

GameScreenScript gGameScreenScript;
std::vector<uint64_t> gGameScreenChecksums;
bool gGameScreenStarted = false;

namespace {

constexpr char kFord[] = "Maps\\Ford.qvk";

void (*gGameInput)() = nullptr;

void ScriptedInput() {
  const uint32_t next = gMapHeaderBlock.tick + 1;
  if (gGameScreenScript.input) gGameScreenScript.input(next);
  if (gGameInput) gGameInput();
  if (gGameScreenScript.lastTick != 0 && gMapHeaderBlock.tick >= gGameScreenScript.lastTick)
    gInputState.quitRequest = 1;
}

void NoteTick() {
  const uint32_t tick = gMapHeaderBlock.tick;
  if (gGameScreenChecksums.size() <= tick) gGameScreenChecksums.resize(tick + 1);
  gGameScreenChecksums[tick] = SharedStateChecksum();
}

void DrawAndLook() {
  RenderFrame();
  if (gGameScreenScript.frame) gGameScreenScript.frame(gMapHeaderBlock.tick);
}

// The room of a local game on the two-player map: the local player in slot
// 0 at start 0, a second player at start 1, every other slot empty.
void SetUpRoom() {
  gRoomSettings = {};
  for (uint32_t s = 0; s < ROOM_SLOTS; ++s) {
    gRoomSettings.slotKind[s] = SLOT_NONE;
    gRoomSettings.startPosition[s] = s;
  }
  gRoomSettings.slotKind[0] = SLOT_HUMAN;
  gRoomSettings.slotKind[1] = SLOT_HUMAN;
  gRoomSettings.tribe[0] = gGameScreenScript.localTribe % 4;
  gRoomSettings.tribe[1] = (gGameScreenScript.localTribe + 1) % 4;
  gRoomSettings.gameSpeed = 0;
  std::strncpy(gRoomSettings.mapPath, kFord, sizeof gRoomSettings.mapPath - 1);
}

}  // namespace

GameScreenBox GameScreenUnits(uint32_t owner, bool buildings) {
  GameScreenBox b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 0};
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != owner || (r.type >= 96) != buildings) continue;
    b.x1 = std::min(b.x1, r.x - gViewX);
    b.y1 = std::min(b.y1, r.y - gViewY);
    b.x2 = std::max(b.x2, r.x - gViewX);
    b.y2 = std::max(b.y2, r.y - gViewY);
    ++b.count;
  }
  return b.count != 0 ? b : GameScreenBox{};
}

bool GameScreenWorkerPoint(int32_t& x, int32_t& y) {
  bool found = false;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != gPlayerSlots.userPlayer || r.type >= 96 || (found && r.y - gViewY <= y)) continue;
    x = r.x - gViewX;
    y = r.y - gViewY;
    found = true;
  }
  return found;
}

uint32_t GameScreenSelectedCount() {
  uint32_t n = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    n += (UnitAt(u).selection & SELECTION_SELECTED) != 0;
  return n;
}

void GameScreenProgram() {
  gGameScreenStarted = false;
  gGameScreenChecksums.clear();
  if (!BootLoad()) return;
  GameStateFlagsReset();
  // A game set up in the room as a local game is marked local before its map
  // loads, so that the load keeps the room's choices and local player.
  gLocalGame = 1;
  SetUpRoom();
  GameScreenSetup();
  if (!LoadSavedGame(kFord, 0)) return;
  GamePlayerSetup(false);
  // The view on the local start, as the game start stored it in the first
  // bookmark (centring the view belongs to the interface layout).
  gViewX = std::max(gViewBookmarks[0].x - gDisplayState.width / 2, 0);
  gViewY = std::max(gViewBookmarks[0].y - gDisplayState.height / 2, 0);
  gGameInput = gSessionCalls.gameInput;
  gSessionCalls.gameInput = ScriptedInput;
  gSessionCalls.recordViewport = NoteTick;
  gSessionCalls.renderFrame = DrawAndLook;
  // The game ends when the script's last tick quits it: no result screen,
  // whose pages would wait for a player.
  const auto resultScreen = gSessionCalls.resultScreen;
  gSessionCalls.resultScreen = nullptr;
  gGameScreenStarted = true;
  CursorSetImage(0);
  CursorShow();
  RunGameLoop();
  gSessionCalls.gameInput = gGameInput;
  gSessionCalls.recordViewport = nullptr;
  gSessionCalls.renderFrame = nullptr;
  gSessionCalls.resultScreen = resultScreen;
}
