// Campaign stages: starting one (the stage map copied out of the stage
// archive and loaded like a saved game, the tables and computer players
// prepared, the start video and the briefing page) and ending one (the
// outcome page, after a win the end video and the next stage number, and
// the result screen). The campaign number is the local player's interface
// tribe; the stage number is the first word of the scenario block.
#pragma once

#include <cstdint>
#include <string>

// Members of the stage map and of its briefing page.
inline uint32_t StageMember(uint32_t stage, uint32_t campaign) { return campaign * 12 + stage; }
inline uint32_t StageBriefingMember(uint32_t stage, uint32_t campaign) { return 20 * campaign + 80 * stage; }

// The briefing page's controls that act: replay the animations, back out.
inline constexpr int32_t kStageBriefingReplay = 2;
inline constexpr int32_t kStageBriefingBack = 3;

// Starts the current stage of the current campaign: true when the player
// chose to play it, false when the stage could not be loaded or the player
// backed out of the briefing.
bool StageStart();
// Copies the stage map to a new file of the game's private temporary folder
// and loads it; true when loaded. The previous stage's file is removed.
bool StageExtract(uint32_t stage, uint32_t campaign);
// The briefing page: true to play, false to back out or when it is missing.
bool StageBriefing(uint32_t stage, uint32_t campaign);
// After a campaign game; returns the stage number left.
int32_t StageEnd();

// The file the current stage was loaded from (empty before the first).
const std::string& StageFile();
