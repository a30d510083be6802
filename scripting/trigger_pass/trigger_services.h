// What the trigger pass calls of the game around it: the view, the frame
// render, the input step, scores, dialog voices, the game-over flag and
// result, the input lock and the objectives text. Scripting never includes a
// game header: the game fills this table at start-up; tests and the world
// runner fill what they need. An unset entry does nothing, answers the
// neutral value its comment names, and is counted in
// gTriggerServiceMisses, so a run can tell what it did without.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct TriggerServices {
  // The view's position (the map pixel at its top-left corner) and size
  // (unset: 0, 0 and 640 x 480).
  void (*viewRect)(int32_t* x, int32_t* y, int32_t* width, int32_t* height) = nullptr;
  // Centres the view on map pixel (x, y), clamped to the map; draws nothing.
  void (*viewCentreOn)(int32_t x, int32_t y) = nullptr;
  // Draws one whole game frame; the frame runs the frame pass of the
  // triggers (unset: the nested pass runs undrawn).
  void (*renderFrame)() = nullptr;
  // The game's input step of one frame.
  void (*gameInput)() = nullptr;
  // The sum of a player's five score counters (unset: the header block's sum).
  int32_t (*playerScoreTotal)(int32_t player) = nullptr;
  // Dialog voices: start, stop and ask whether one plays (unset: false).
  void (*dialogVoicePlay)(int32_t index) = nullptr;
  void (*dialogVoiceStop)(int32_t index) = nullptr;
  bool (*dialogVoiceIsPlaying)(int32_t index) = nullptr;
  // Sound output works (unset: false).
  bool (*soundAvailable)() = nullptr;
  // The game-over flag and the game result (0 win, 1 defeat, 2 draw).
  bool (*gameOver)() = nullptr;
  void (*setGameOver)(bool over, uint32_t result) = nullptr;
  uint32_t (*gameResult)() = nullptr;
  // The player's input reaches the map only while the lock is clear.
  void (*setInputLock)(bool locked) = nullptr;
  // Empties the local player's selection: every selected bit, the primary
  // selected unit and the count.
  void (*selectionClear)() = nullptr;
  // The scenario's objectives text: its buffer and size (unset: none).
  char* (*objectivesText)(uint32_t* size) = nullptr;
};
TABLE_ENTRIES(TriggerServices, viewRect, viewCentreOn, renderFrame, gameInput, playerScoreTotal, dialogVoicePlay, dialogVoiceStop, dialogVoiceIsPlaying, soundAvailable, gameOver, setGameOver, gameResult, setInputLock, selectionClear, objectivesText)
extern TriggerServices gTriggerServices;

// Calls made while their entry was unset, by entry.
struct TriggerServiceMisses {
  uint64_t viewRect = 0, viewCentreOn = 0, renderFrame = 0, gameInput = 0, playerScoreTotal = 0,
           dialogVoice = 0, soundAvailable = 0, gameOver = 0, inputLock = 0, objectivesText = 0,
           selectionClear = 0, selectionAdd = 0;
};
extern TriggerServiceMisses gTriggerServiceMisses;

// Every entry unset and every count 0 (tests).
void TriggerServicesReset();
