// What the game-type set-up and the base relay ask of parts of the game
// built elsewhere: the score counters, the triggers, the avatars, the
// computer players' producer index, the chat line's recipients and the
// room's player records. Each call is counted and does only what its
// comment says until its entry is set.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct GameTypeCalls {
  void (*playerStatsClear)() = nullptr;
  void (*triggerClearRuntime)() = nullptr;
  void (*triggerBlockReset)() = nullptr;
  void (*avatarBlockRestore)() = nullptr;
  void (*aiBuildProducerIndex)() = nullptr;
  // The chat line's default target and its recipients (bit p = player p).
  void (*chatDefaults)(uint32_t target, uint32_t recipients) = nullptr;
  // Writes a name into player p's room record.
  void (*playerRecordNameSet)(uint32_t p, const char* name) = nullptr;
  // Player p's room record name (unset: the slot's own name).
  const char* (*playerRecordName)(uint32_t p) = nullptr;
};
TABLE_ENTRIES(GameTypeCalls, playerStatsClear, triggerClearRuntime, triggerBlockReset, avatarBlockRestore, aiBuildProducerIndex, chatDefaults, playerRecordNameSet, playerRecordName)
extern GameTypeCalls gGameTypeCalls;

struct GameTypeCounts {
  uint64_t playerStatsClear = 0, triggerClearRuntime = 0, triggerBlockReset = 0, avatarBlockRestore = 0,
           aiBuildProducerIndex = 0, chatDefaults = 0, playerRecordNameSet = 0,
           playerRecordName = 0;
};
extern GameTypeCounts gGameTypeCounts;
void GameTypeCallsReset();
