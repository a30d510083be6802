// What the command tests share: an empty world of eight player slots (0-2
// humans, local player 0), unit types with costs, message lines "line N",
// and recorders of the message lines and of the records the senders store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/commands/command_record.h"
#include "game/commands/command_state.h"
#include "game/commands/execute_command.h"
#include "game/commands/transport_calls.h"
#include "game/render/text_overlay.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/session_calls.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/text/text_tables.h"
#include "world/state/player_setup_block.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"
#include "world/update/player_counts.h"

namespace commands_test {

// The recorders in SetUp append to this in call order, so a test can check both what was sent and
// in which order.
struct Log {
  std::vector<std::string> lines;         // message lines as added
  std::vector<CommandRecord> stored;      // records the senders stored
};
// The hooks capture nothing, so they reach the running test's log through this pointer. They use
// it unchecked: it must point at a log for as long as they are installed.
inline Log* gLog = nullptr;

inline constexpr uint32_t kWorker = 3, kHall = 100;

class CommandWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(64, 64);
    CommandStateReset();
    CommandTransportReset();
    GameStateFlagsReset();
    InputStateReset();
    TextOverlayReset();
    // Assigning an empty table drops the hooks set so far, so this has to come before
    // messageLineAdd is filled in.
    gSessionCalls = {};
    gLog = &log_;
    // Colour and text are joined into one string to compare: colour {255, 0, 0} with "hello" is
    // logged as "255,0,0 hello".
    gSessionCalls.messageLineAdd = [](const uint8_t colour[3], std::string_view text) {
      gLog->lines.push_back(std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," +
                            std::to_string(colour[2]) + " " + std::string(text));
    };
    gCommandTransport.windowStore = [](const CommandRecord& r) { gLog->stored.push_back(r); };
    std::string table;
    // Each text names its own index, counted from 0, so a message seen in a test tells which table
    // line was looked up.
    for (int i = 0; i < 300; ++i) table += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(gMessageLines.LoadText(table));
    for (uint32_t p = 0; p < 8; ++p) {
      gPlayerSlots.types[p] = p < 3 ? static_cast<int32_t>(SLOT_HUMAN) : static_cast<int32_t>(SLOT_NONE);
      std::string name = "P" + std::to_string(p);
      // The length plus one copies the closing zero as well: "P0" takes three bytes.
      std::memcpy(gPlayerSlots.names[p], name.c_str(), name.size() + 1);
      // Each player starts allied with itself alone, player 2 having mask 4. A test makes an ally
      // by adding that player's bit.
      gPlayerSlots.allianceMask[p] = 1u << p;
      gPlayerSlots.resourceA[p] = 1000;
      gPlayerSlots.resourceB[p] = 1000;
      gMapHeaderBlock.supplyCap[p] = 200;
      gSupplyProvided[p] = 100;
      gSupplyUsed[p] = 0;
    }
    gHumanCount = 3;
    gPlayerSlots.userPlayer = 0;
    gUnitTypes[kWorker].berryCost = 50;
    gUnitTypes[kWorker].waterCost = 20;
    gUnitTypes[kWorker].foodUsed = 1;
    gUnitTypes[kHall].unitKind = UNIT_KIND_BUILDING;
  }
  // The log pointer is cleared last, after the session hook that writes through it is gone.
  void TearDown() override {
    gMessageLines.Free();
    gSessionCalls = {};
    CommandTransportReset();
    CommandStateReset();
    TextOverlayReset();
    gLog = nullptr;
  }


 public:
  // A live unit of `owner`, in play, making nothing.
  static uint32_t Make(uint32_t owner, uint32_t type) {
    // A new unit goes to the front of the live list, so of two units made in turn the second is
    // met first when the list is walked.
    const uint32_t unit = UnitAlloc();
    UnitRecord& u = UnitAt(unit);
    u.type = type;
    u.owner = owner;
    u.life = LIFE_IN_PLAY;
    u.target = 0xFFFFFFFF;
    u.state = 1;
    return unit;
  }

  // Runs a record at once without the senders, so the call itself logs nothing in stored. The
  // sender is passed on unchecked, which lets tests try player numbers beyond the eight slots.
  static void Exec(uint32_t sender, uint32_t code, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0, uint32_t a4 = 0,
                   uint32_t a5 = 0) {
    CommandRecord r = MakeCommandRecord(sender, code, a1, a2, a3, a4, a5);
    CurrentCommand = &r;
    ExecuteCommand();
    // The record lives on this function's stack, so the pointer must not outlast the call.
    CurrentCommand = nullptr;
  }

 protected:
  Log log_;
};

}  // namespace commands_test
