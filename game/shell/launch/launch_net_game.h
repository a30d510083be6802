// The window thread's side of a command-line launch: host the named map or
// join the named address, as the launch fields say, or write the result file
// and hand the game thread back when that cannot start.
#pragma once

#include <cstdint>
#include <string>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

// What the launch asks of the network windows, which fill these when they
// exist; each entry counts its calls. Until the room and the direct
// connection can be opened, a launch ends with a network error.
inline constexpr int32_t kLaunchJoinNoWindow = -2;

struct LaunchNetCalls {
  // The room's player table and session header cleared, the local network
  // name set to `id`, peer-to-peer network mode.
  NarrowEntry<void(const char* id)> roomReset;
  // The local host's address, into `address`; false when it is not known
  // (unset: the socket service's).
  NarrowEntry<bool(std::string* address)> localAddress;
  // Opens the game room hosting `mapFile` of `mapsFolder` as `gameName`.
  // False when the room cannot open.
  NarrowEntry<bool(const std::string& gameName, const char* password, const char* mapFile,
                   const std::string& mapsFolder)>
      hostGame;
  // Opens the direct-connection window connecting to `address` with `shown`
  // as its name; negative when the connection cannot start, and
  // kLaunchJoinNoWindow when the window itself could not be made.
  NarrowEntry<int32_t(const char* address, const char* shown)> joinGame;
  // A skinned OK box over the main window (unset: the skin's own box; tests
  // answer it at once).
  NarrowEntry<void(const std::string& text)> box;
};
TABLE_ENTRIES(LaunchNetCalls, roomReset, localAddress, hostGame, joinGame, box)
extern LaunchNetCalls gLaunchNetCalls;

// Why `mapFile` cannot be hosted, naming the file and the reason in the
// game's character set; empty when it names a map of the "Maps" folder whose
// first four members can be read: one name, no folder, nothing outside.
std::string LaunchMapProblem(const char* mapFile);

// Hosts or joins as gLaunchFields say (the main window's launch request).
void LaunchNetGame();

// Clears the hand-over flag and resumes the game thread.
void ResumeGameFromLaunch();
