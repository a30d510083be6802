// What the input handling calls of the rest of the game: the in-game pages,
// replay playback, the trigger texts' skip request, sounds, the players'
// room records and the in-game sends. Filled at start-up; tests fill it with
// fakes.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct InputOutsideCalls {
  // The in-game page step: true when an open page took this frame's input.
  NarrowEntry<bool()> inGamePageStep;
  // The pages of F2, F3 and F4 (by the key's scan code) and the in-game menu.
  NarrowEntry<void(uint8_t scan)> openPage;
  NarrowEntry<void()> openInGameMenu;
  NarrowEntry<bool()> replayPlaying;
  // Asks the trigger texts and dialog voices to end the current one.
  NarrowEntry<void()> skipRequest;
  NarrowEntry<void()> playButtonSound;
  NarrowEntry<void(uint32_t unit)> playUnitSelectSound;
  // The players' room records: a slot's name (CP949, NUL-terminated) and
  // connection id (0 none).
  NarrowEntry<const char*(int32_t slot)> playerName;
  NarrowEntry<uint32_t(int32_t slot)> playerConnectionId;
  // The in-game sends: to one connection, to every other player, and a line
  // to the lobby server.
  NarrowEntry<void(uint32_t connection, const uint8_t* data, uint32_t size)> netSendTo;
  NarrowEntry<void(const uint8_t* data, uint32_t size)> netBroadcast;
  NarrowEntry<void(const char* line)> lobbyChatSend;
};
TABLE_ENTRIES(InputOutsideCalls, inGamePageStep, openPage, openInGameMenu, replayPlaying, skipRequest, playButtonSound, playUnitSelectSound, playerName, playerConnectionId, netSendTo, netBroadcast, lobbyChatSend)
extern InputOutsideCalls gInputOutsideCalls;

void InputOutsideCallsReset();
