/*
 * Builds the text a launcher reads after a launch and replaces "Result.txt" with it.
 * GameResultText chooses between two bodies by the reason: LAUNCH_OK describes the game from the
 * player slots and the scenario block, while another reason lists the room's own records. Both ask
 * gLaunchRoomCalls who is still connected. WriteGameResult notes the reason in an atomic before it
 * writes, and LastGameResultReason reads it back.
 */
#include "game/shell/launch/game_result.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "game/session/scenario_block.h"
#include "game/shell/game_version.h"
#include "game/shell/launch/launch_line.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/player_setup_block.h"

LaunchRoomCalls gLaunchRoomCalls;

namespace {

constexpr const char* kReasons[] = {"no error",
                                    "no game play, i'm abort",
                                    "game canceled by host",
                                    "map file error",
                                    "connect cancel/fail - i'm client",
                                    "network error"};
constexpr const char* kResults[] = {"win", "lose", "draw", "dissconnect"};
constexpr const char* kTribes[] = {"Primitive", "Elf", "Tyrano", "Demon", "Random", "Observer"};

// A negative tribe cast to unsigned becomes large and so gives the empty name too.
const char* TribeName(uint32_t tribe) { return tribe < 6 ? kTribes[tribe] : ""; }

bool Connected(uint32_t slot) { return gLaunchRoomCalls.connected(slot); }

// A player block name: up to its terminator or its 20 bytes.
std::string SlotName(uint32_t slot) {
  const char* name = gPlayerSlots.names[slot];
  return std::string(name, strnlen(name, sizeof gPlayerSlots.names[slot]));
}

// snprintf returns the length it wanted, not what it wrote, so a 600-byte line is appended as the
// 511 bytes that fit.
void Append(std::string& out, const char* format, auto... args) {
  char line[512];
  const int n = std::snprintf(line, sizeof line, format, args...);
  if (n > 0) out.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

}  // namespace

std::string GameResultText(uint32_t result, uint32_t reason) {
  std::string out;
  // The low 16 bits come first, then the next byte, then the top one: 0x03020001 prints as 1-2-3.
  const uint32_t version = gGameVersion.load();
  Append(out, "\nTitle = Vk7 Ver %d-%d-%d\n\n", static_cast<int>(version & 0xFFFF), static_cast<int>(version >> 16 & 0xFF),
         static_cast<int>(version >> 24 & 0xFF));
  Append(out, "GameEnd = %d (%s)\n", static_cast<int>(reason), reason < 6 ? kReasons[reason] : "");
  if (reason == LAUNCH_OK) {
    const uint32_t local = PlayerSlotsLocalSeat();
    // A zero or negative count lists nobody, and a count above 8 is cut to 8, which bounds the
    // slot loops below.
    const uint32_t players =
        gScenarioBlock.playerCount > 0 ? static_cast<uint32_t>(gScenarioBlock.playerCount < 8 ? gScenarioBlock.playerCount : 8) : 0;
    Append(out, "ID = %s\n", SlotName(local).c_str());
    Append(out, "Tribe = %s", TribeName(static_cast<uint32_t>(gPlayerSlots.tribes[local])));
    // Choices 0-3 add nothing to the line; 4 and 5 append "Random" or "Observer" after the tribe
    // played.
    const uint32_t choice = gLaunchRoomCalls.slotChoice(local);
    if (choice > 3)
      Append(out, ", %s\n", TribeName(choice));
    else
      out += "\n";
    out += "Allies = ";
    // The local player is listed too when its own bit is set in its mask.
    for (uint32_t i = 0; i < players; ++i)
      if ((gPlayerSlots.allianceMask[local] >> i & 1) != 0 && Connected(i)) Append(out, "%s ", SlotName(i).c_str());
    out += "\n";
    Append(out, "Wins = %s\n\n", kResults[result < 3 ? result : 3]);
    for (uint32_t i = 0; i < players; ++i) {
      const std::string name = SlotName(i);
      // Skipping an unnamed slot leaves a gap in the numbers, since the line prints the slot and
      // not a running count.
      if (name.empty()) continue;
      Append(out, "Player %d = %s %s\n", static_cast<int>(i), name.c_str(),
             Connected(i) && i != local ? "Playing" : "EndGame");
    }
  } else {
    const std::string own = gLaunchRoomCalls.localNetworkName.Or(std::string(gLaunchFields.id));
    Append(out, "ID = %s\n\n", own.c_str());
    const uint32_t count = gLaunchRoomCalls.playerCount();
    for (uint32_t i = 0; i < count && i < 8; ++i)
      if (Connected(i))
        Append(out, "Player %d = %s\n", static_cast<int>(i), gLaunchRoomCalls.recordName(i).c_str());
  }
  out += "\nEND DATA\n";
  return out;
}

namespace {
std::atomic<uint32_t> gLastReason{LAUNCH_OK};
}  // namespace

uint32_t LastGameResultReason() { return gLastReason.load(std::memory_order_acquire); }

bool WriteGameResult(uint32_t result, uint32_t reason) {
  // Stored before the write, so the reason is kept even when the file cannot be replaced.
  gLastReason.store(reason, std::memory_order_release);
  return plat::fs::ReplaceFile(GameFolder(), "Result.txt", GameResultText(result, reason));
}
