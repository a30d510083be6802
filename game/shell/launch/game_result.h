// "Result.txt" in the game's folder: what a program that launched the game
// reads of its outcome, written after a launched game and after every failed
// launch. The text is byte for byte what launchers parse (the spelling of
// "dissconnect" included); names stay CP949.
#pragma once

#include <cstdint>
#include <string>

#include "game/interface/narrow_table.h"

// Why a launch ended: 0 a game was played, 1 none was (the launch was
// refused or abandoned), 2 the host cancelled, 3 the map file failed, 4 the
// connection to the host failed or was cancelled, 5 a network error.
enum : uint32_t {
  LAUNCH_OK = 0,
  LAUNCH_ABORTED = 1,
  LAUNCH_HOST_CANCELLED = 2,
  LAUNCH_MAP_ERROR = 3,
  LAUNCH_CONNECT_FAILED = 4,
  LAUNCH_NETWORK_ERROR = 5,
};

// What the result file reads of the game room, which fills these when it
// exists; each entry counts its calls, and an unset entry answers as a room
// with no records.
struct LaunchRoomCalls {
  // The tribe choice the room recorded for a slot: 0-3, 4 random, 5 observer.
  NarrowEntry<uint32_t(uint32_t slot)> slotChoice;
  // The slot's record still has a connection.
  NarrowEntry<bool(uint32_t slot)> connected;
  // The name in the slot's record.
  NarrowEntry<std::string(uint32_t slot)> recordName;
  // The room's player count.
  NarrowEntry<uint32_t()> playerCount;
  // The local player's network name (the launch's ID until the room sets it).
  NarrowEntry<std::string()> localNetworkName;
};
extern LaunchRoomCalls gLaunchRoomCalls;

// The file's text for `result` (0 win, 1 lose, 2 draw, 3 disconnected; more
// counts as 3) and `reason`, from the game in force and the room.
std::string GameResultText(uint32_t result, uint32_t reason);

// Writes the text beside "Result.txt" and renames it over, so a launcher
// never reads half a file. False when it cannot be written.
bool WriteGameResult(uint32_t result, uint32_t reason);

// The reason of the last result written by this run, LAUNCH_OK when none
// was: a launch that failed at any stage ends the program with a failure.
uint32_t LastGameResultReason();
