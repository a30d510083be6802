// The scenario's block ("P_SCENA" of maps and saved games, 10,392 bytes): the
// stage number, the number of players, the mission texts, the win and defeat
// conditions and the map password. Texts may fill their fields without a
// terminator; bytes no rule names are kept as loaded.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr int SCENARIO_OBJECTIVES_SIZE = 2048;
inline constexpr int SCENARIO_BRIEFING_SIZE = 4096;
inline constexpr int SCENARIO_PASSWORD_SIZE = 16;

struct FEN_PACKED ScenarioBlock {
  int32_t stageNumber;  // campaign stage number (0-14 for stages 1-15)
  int32_t playerCount;  // players of the map, 1-8
  char objectives[SCENARIO_OBJECTIVES_SIZE];
  char startBriefing[SCENARIO_BRIEFING_SIZE];
  char endBriefing[SCENARIO_BRIEFING_SIZE];
  uint32_t winConditions;  // bit 0 every enemy unit and building, 1 units, 2 buildings, 3 the hero, 4 other
  char password[SCENARIO_PASSWORD_SIZE];  // at most 15 characters; the game does not use it
  uint8_t kept10268[52];
  uint32_t defeatConditions;  // bits as the win conditions, for the player's own side
  uint8_t kept10324[68];
};
FEN_RECORD_SIZE(ScenarioBlock, 10392);
FEN_RECORD_OFFSET(ScenarioBlock, playerCount, 4);
FEN_RECORD_OFFSET(ScenarioBlock, objectives, 8);
FEN_RECORD_OFFSET(ScenarioBlock, startBriefing, 2056);
FEN_RECORD_OFFSET(ScenarioBlock, endBriefing, 6152);
FEN_RECORD_OFFSET(ScenarioBlock, winConditions, 10248);
FEN_RECORD_OFFSET(ScenarioBlock, password, 10252);
FEN_RECORD_OFFSET(ScenarioBlock, defeatConditions, 10320);

// The scenario of the map in play.
extern ScenarioBlock gScenarioBlock;
