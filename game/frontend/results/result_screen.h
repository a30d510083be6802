// The result screen at the end of a game or a campaign stage: the players'
// statistics over a tribe picture, ranked by score with the outcome bonus,
// the victory or defeat music, then the replay-save or continue page.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "platform/records/table_entries.h"

// The pages that follow the screen, built with the front end's pages, and
// whether the game just played can be saved as a replay. Each entry counts
// its calls; unset, it does nothing (and answers false).
struct ResultCalls {
  NarrowEntry<void()> replaySavePage;
  NarrowEntry<void()> continuePage;
  NarrowEntry<bool()> replayCanSave;
  // True when the game is played with other machines (the elapsed time is
  // shown then).
  NarrowEntry<bool()> networkGame;
};
TABLE_ENTRIES(ResultCalls, replaySavePage, continuePage, replayCanSave, networkGame)
extern ResultCalls gResultCalls;
void ResultCallsReset();

// Frame and fill colours of the bars by the display's pixel layout.
inline constexpr uint16_t kResultBarFrame565 = 0x10B9, kResultBarFrame555 = 0x0859;
inline constexpr uint16_t kResultBarFill565 = 0xC8A2, kResultBarFill555 = 0x6442;

// Shows the screen for `result` with the map's player count, from copies of
// the header block and the player block made when the game started. A
// missing picture or sprite group skips the screen.
void ResultScreen(uint32_t result, uint32_t mapPlayers, const MapHeaderBlock& header,
                  const PlayerSetupBlock& players);
// The same with the game's own header block and its player block copy.
void ResultScreenOfGame(uint32_t result, uint32_t mapPlayers);
