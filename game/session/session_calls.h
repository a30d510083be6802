// What the game loop, the game start and the game end call of the parts of the
// game around them that are built elsewhere: input, the in-game transport,
// triggers, computer players, sounds, music, the game types and their relay,
// the replay recorder and player, the renderer, message lines, the commands,
// pages, campaign stages, the result screen and the lobby. The program fills
// the table at start-up; tests fill it with recorders. Every entry is called
// only when set; an unset entry does nothing and returns the neutral answer
// its comment names.
#pragma once

#include <cstdint>
#include <string_view>
#include "platform/records/table_entries.h"

struct SessionCalls {
  // Replay playback (unset: no playback).
  bool (*replayPlaying)() = nullptr;
  // The replay panel's pause (unset: false).
  bool (*replayPaused)() = nullptr;
  // Playback paces itself by a sound track (unset: false).
  bool (*replayHasSoundTrack)() = nullptr;
  // The sound-track pacing step: true when only a draw is due (unset: false).
  bool (*replaySoundPacing)() = nullptr;

  // The parts of one pass.
  void (*gameInput)() = nullptr;
  // False when some player's commands for this tick are missing (unset: true).
  bool (*netTickSync)() = nullptr;
  void (*tickRateCount)() = nullptr;
  void (*triggerPass)(int32_t phase) = nullptr;
  // The triggers' frame pass of the tick, run at its end, drawn or not.
  void (*triggerFramePass)() = nullptr;
  void (*aiTick)() = nullptr;
  void (*flushSoundRequests)() = nullptr;
  void (*musicTick)() = nullptr;
  void (*teamRelayStep)() = nullptr;
  void (*recordViewport)() = nullptr;
  void (*renderFrame)() = nullptr;

  // Around the loop.
  void (*musicSetType)(int32_t type) = nullptr;
  // The interface layout for a screen width.
  void (*interfaceLayout)(int32_t screenWidth) = nullptr;
  // A message line of one coloured run (colour bytes in this order) and an
  // empty second run.
  void (*messageLineAdd)(const uint8_t colour[3], std::string_view text) = nullptr;
  // Sends the catch-up command with the mode as its first argument.
  void (*issueCatchUpMode)(uint32_t mode) = nullptr;
  // Sends the leave command with its argument.
  void (*issueLeave)(uint32_t argument) = nullptr;
  void (*outcomePage)(uint32_t result) = nullptr;
  // Ends the campaign stage; returns the number of the stage left.
  int32_t (*stageEnd)() = nullptr;
  // Starts the next (after a win) or the same stage; false when it could not
  // (unset: false).
  bool (*stageStart)() = nullptr;
  void (*replayEndPage)() = nullptr;
  void (*soundTrackStop)() = nullptr;
  void (*dialogVoicesStop)() = nullptr;

  // Game start.
  // The local player's slot in the room (unset: 0).
  int32_t (*roomLocalSlot)() = nullptr;
  // A room slot's player name, CP949 (unset: empty).
  const char* (*roomPlayerName)(int32_t slot) = nullptr;
  void (*avatarBackup)() = nullptr;
  // Sets the display mode on the main window at 16 bits a pixel.
  void (*displaySetMode)(int32_t width, int32_t height) = nullptr;
  // Clears the twelve remembered view positions; sets one.
  void (*viewPositionsClear)() = nullptr;
  void (*viewPositionSet)(int32_t index, int32_t x, int32_t y) = nullptr;
  void (*viewCentreOn)(int32_t x, int32_t y) = nullptr;
  // The game-type set-up with the room's game type.
  void (*gameTypeSetup)(uint32_t gameType) = nullptr;
  void (*computerPlayersStart)() = nullptr;
  // The player whose buildings keep the local side in a network game (the
  // observed one in the game type's observer mode; unset: the local player).
  uint32_t (*observedPlayer)() = nullptr;

  // Game end.
  // Reports a result to the lobby: 0 win, 1 loss, 2 draw.
  void (*lobbyReportResult)(uint32_t kind) = nullptr;
  // The result screen with the result, the map's player count, the header
  // block and the player block as the game started.
  void (*resultScreen)(uint32_t result, uint32_t mapPlayers) = nullptr;
  void (*messageRouteClear)() = nullptr;
  // Before a game played alone: the command windows emptied, no lead, the
  // commands' state back to a game's start and a new recording begun.
  void (*commandsBeginAlone)() = nullptr;
  // The network mode (unset: 0, none); modes 3-5 play over DirectPlay.
  int32_t (*netMode)() = nullptr;
  // Destroys the local DirectPlay player and closes the session.
  void (*directPlayClose)() = nullptr;
};
TABLE_ENTRIES(SessionCalls, replayPlaying, replayPaused, replayHasSoundTrack, replaySoundPacing, gameInput, netTickSync, tickRateCount, triggerPass, triggerFramePass, aiTick, flushSoundRequests, musicTick, teamRelayStep, recordViewport, renderFrame, musicSetType, interfaceLayout, messageLineAdd, issueCatchUpMode, issueLeave, outcomePage, stageEnd, stageStart, replayEndPage, soundTrackStop, dialogVoicesStop, roomLocalSlot, roomPlayerName, avatarBackup, displaySetMode, viewPositionsClear, viewPositionSet, viewCentreOn, gameTypeSetup, computerPlayersStart, observedPlayer, lobbyReportResult, resultScreen, messageRouteClear, commandsBeginAlone, netMode, directPlayClose)
extern SessionCalls gSessionCalls;

// Calls an entry that returns nothing, when it is set.
template <class... Args, class... Given>
void SessionCall(void (*entry)(Args...), Given... given) {
  if (entry) entry(given...);
}

// The entries that answer, each only when set, with the neutral answers above.
bool SessionReplayPlaying();
bool SessionReplayPaused();
bool SessionNetTickSync();
bool SessionReplayHasSoundTrack();
bool SessionReplaySoundPacing();
