/*
 * Stands in for the room: one call sets up a local game of a human against a computer player on
 * the first map found, and the call after it ends that by clearing gLocalGame. gGameSetUp carries
 * this alternation between calls. Either way control goes on to ResumeGameFromRoom, also when no
 * usable map exists.
 */
#include "game/session/front_end_create_game_stand_in.h"

#include <cstring>
#include <string>

#include "game/commands/transport/transport_game.h"
#include "game/session/front_end_flow.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/room_settings.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/services/game_folder.h"

uint32_t gFrontEndCreateGameStandInCalls = 0;

namespace {

bool gGameSetUp = false;

bool IsMapName(const std::string& name) {
  constexpr char kSuffix[] = ".qvk";
  // A bare ".qvk" has no name before the suffix and is not a map.
  if (name.size() <= 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    char c = name[name.size() - 4 + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kSuffix[i]) return false;
  }
  return true;
}

// "Maps\<name>" of the first map in the folder by name, or empty.
std::string FirstMap() {
  const auto entries = plat::fs::ListDirectory(GameFolder(), "Maps");
  if (!entries) return {};
  for (const plat::fs::DirEntry& e : *entries) {
    if (!e.is_folder && IsMapName(e.name)) return "Maps\\" + e.name;
  }
  return {};
}

bool SetUpRoom() {
  const std::string map = FirstMap();
  // A path as long as the buffer is refused too, as the copy below needs one more byte for the
  // terminator.
  if (map.empty() || map.size() >= sizeof gRoomSettings.mapPath) return false;
  gRoomSettings = RoomSettings{};
  for (uint32_t s = 0; s < ROOM_SLOTS; ++s) {
    gRoomSettings.slotKind[s] = SLOT_NONE;
    gRoomSettings.startPosition[s] = s;
  }
  gRoomSettings.slotKind[0] = SLOT_HUMAN;
  gRoomSettings.slotKind[1] = SLOT_COMPUTER;
  gRoomSettings.tribe[0] = 0;
  gRoomSettings.tribe[1] = 1;
  std::memcpy(gRoomSettings.mapPath, map.c_str(), map.size() + 1);
  return true;
}

}  // namespace

void FrontEndCreateGameStandIn() {
  ++gFrontEndCreateGameStandInCalls;
  // After a game was set up, SetUpRoom is not run, so the room settings stay untouched and the
  // flag falls back to false.
  const bool start = !gGameSetUp && SetUpRoom();
  gGameSetUp = start;
  if (!start) gLocalGame = 0;
  // As the room does when a local game starts: the in-game command windows
  // reset, which starts the game's replay recording.
  if (start) GameTransport().WindowsReset();
  ResumeGameFromRoom();
}

void FrontEndCreateGameStandInReset() {
  gGameSetUp = false;
  gFrontEndCreateGameStandInCalls = 0;
}
