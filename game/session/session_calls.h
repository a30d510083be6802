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
  void (*aiTick)() = nullptr;
  void (*mapObjectsUpdate)() = nullptr;
  void (*updateEffects)() = nullptr;
  void (*animCellsTick)() = nullptr;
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
};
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
