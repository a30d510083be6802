// The map's scenario block ("P_SCENA", 10,392 bytes): the campaign stage, the
// map's player count, the mission objectives and the victory and defeat
// condition masks (bits 1, 2, 4); the other bytes are the scenario settings
// the map editor edits, kept as loaded.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

struct FEN_PACKED ScenarioBlock {
  uint32_t stage;
  uint32_t playerCount;
  char objectives[2048];
  uint8_t kept2056[10248 - 2056];
  uint32_t victoryMask;
  uint8_t kept10252[10320 - 10252];
  uint32_t defeatMask;
  uint8_t kept10324[10392 - 10324];
};
FEN_RECORD_SIZE(ScenarioBlock, 10392);
FEN_RECORD_OFFSET(ScenarioBlock, objectives, 8);
FEN_RECORD_OFFSET(ScenarioBlock, victoryMask, 10248);
FEN_RECORD_OFFSET(ScenarioBlock, defeatMask, 10320);

extern ScenarioBlock gScenarioBlock;
