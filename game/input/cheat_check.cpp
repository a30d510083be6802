/*
 * Recognises a cheat code by its length and hash instead of comparing the text, and sends the
 * matching action as a command. CheatCheck uses the index found in kCheatTable to read
 * kCheatActions, then tests whether the action is allowed in the current game before sending.
 */
#include "game/input/cheat_check.h"

#include <cstring>

#include "game/commands/command_record.h"
#include "game/commands/command_send.h"
#include "game/input/selection_calls.h"
#include "game/interface/input_state.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace {

// For "ab" this gives length 2 and hash (97 ^ 2) + (98 ^ 1) = 99 + 99 = 198, while "ba" gives 96 +
// 96 = 192, so the order of letters counts.
constexpr CheatEntry Code(std::string_view text) { return {static_cast<uint32_t>(text.size()), CheatHash(text)}; }
constexpr CheatEntry kNever{CHEAT_NEVER, 0};

// Actions a game that is not a campaign stage refuses, and the one that
// needs an own primary unit.
constexpr int32_t kFirstStageOnly = 2, kLastStageOnly = 14;
constexpr int32_t kNeedsOwnPrimary = 16;

}  // namespace

const CheatEntry kCheatTable[CHEAT_ENTRIES] = {
    Code("show me the harvest"), Code("deep well water"),   Code("open the whole map"), Code("quick hands"),
    Code("walls of paper"),      Code("nobody can touch"),  Code("full mana wells"),    Code("skip the briefing"),
    Code("lose this fight"),     Code("all research done"), Code("cheap as dirt"),      Code("build in a blink"),
    Code("no supply limits"),    Code("one more stage"),    Code("every spell known"),  Code("heavy pockets"),
    Code("level up the hero"),   Code("clear the fog"),     Code("stop the clock"),     kNever,
    kNever,                      kNever,                    kNever,                     Code("berry rain"),
    Code("river of plenty"),     Code("eyes everywhere"),   Code("nimble fingers"),     Code("paper walls"),
    Code("untouchable"),         Code("brimming mana"),     Code("no briefing"),        Code("give up"),
    Code("wise elders"),         Code("bargain days"),
};

// Runs parallel to kCheatTable, so an entry must sit at the same index in both. Index 23, "berry
// rain", gives action 0 just as index 0 does; actions 0 to 10 have two codes each.
const int32_t kCheatActions[CHEAT_ENTRIES] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, CHEAT_NO_ACTION, CHEAT_NO_ACTION, CHEAT_NO_ACTION, CHEAT_NO_ACTION,
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
};

bool CheatCheck() {
  const std::string_view text(gChatLine.text, strnlen(gChatLine.text, sizeof gChatLine.text));
  const uint32_t length = static_cast<uint32_t>(text.size());
  const uint32_t hash = CheatHash(text);
  int32_t action = CHEAT_NO_ACTION;
  for (int i = 0; i < CHEAT_ENTRIES; ++i) {
    if (kCheatTable[i].length == length && kCheatTable[i].hash == hash) {
      action = kCheatActions[i];
      break;
    }
  }
  if (action == CHEAT_NO_ACTION) return false;
  // Actions 2 to 14 are refused while localGame is not 0; 1 and 15 pass. A refusal returns false,
  // so EchoLocal treats the text as an ordinary line.
  if (action >= kFirstStageOnly && action <= kLastStageOnly && gMapHeaderBlock.localGame != 0) return false;
  if (action == kNeedsOwnPrimary) {
    const uint32_t primary = gInputSelectionCalls.primaryUnit();
    // The offset is checked before UnitAt uses it, and a primary unit of another player refuses
    // the code.
    if (primary == 0 || !UnitOffsetValid(primary) || UnitAt(primary).owner != gPlayerSlots.userPlayer) return false;
  }
  SendCommand(CommandWord(gPlayerSlots.userPlayer, CMD_CHEAT), static_cast<uint32_t>(action), 0, 0, 0, 0);
  return true;
}
