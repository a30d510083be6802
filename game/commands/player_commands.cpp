// The commands that act on players and on the game: cheats, pacing, the
// synchronisation record, leaving and its acknowledgement, alliances, drops
// and pauses.
#include <string>

#include "game/commands/command_checks.h"
#include "game/commands/command_handlers.h"
#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/pause_banner.h"
#include "game/commands/transport_calls.h"
#include "game/media/music_control.h"
#include "game/session/frame_timer.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/text/text_tables.h"
#include "world/fog/fog_of_war.h"
#include "world/records/upgrade_record.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_table.h"

namespace {

constexpr uint8_t kLeaveColour[3] = {255, 255, 0};
constexpr uint8_t kPauseColour[3] = {0, 255, 50};
constexpr uint32_t kLeaveLineBase = 48, kDroppedLine = 50;
constexpr uint32_t kPausedLine = 54, kPausesLeftLine = 55, kResumedLine = 56;
constexpr uint32_t kQuietLeave = 3;
constexpr uint32_t kEarlyTicks = 1800;
constexpr uint8_t kLeftEarly = 2, kLeftLate = 1, kCutOff = 4;
constexpr uint32_t kFirstBuildingType = 96;

void RequestQuit() { gInputState.quitRequest.store(1); }

bool Multiplayer() { return CommandGameKind() == GAME_KIND_NETWORK; }

void MessageLine(const uint8_t (&colour)[3], const std::string& text) {
  SessionCall(gSessionCalls.messageLineAdd, colour, std::string_view(text));
}

std::string NameOf(uint32_t p) {
  char name[21];
  return PlayerName(p, name);
}

// The player's slot is given up: every other player counts it as allied and
// no longer shares its sight, it shares victory, and its connection is gone.
void GiveUpSlot(uint32_t p) {
  const uint32_t bit = 1u << p;
  for (int i = 0; i < PLAYER_SETUP_SLOTS; ++i) {
    gPlayerSlots.allianceMask[i] |= bit;
    gPlayerSlots.visionMask[i] &= ~bit;
  }
  gPlayerSlots.allianceMask[p] = 0xFFFFFFFF;
  gPlayerSlots.visionMask[p] = 0;
  gAlliedVictoryMask |= bit;
  TransportConnectionClear(p);
}

void HumanGone() {
  if (gHumanCount != 0) gHumanCount -= 1;
}

void DropPlayer(uint32_t p) {
  if (!PlayerIndexValid(p) || !PlayerPresent(p)) return;
  gPlayerSlots.types[p] = static_cast<int32_t>(SLOT_NONE);
  HumanGone();
  gPlayerLeaveResult[p] = gMapHeaderBlock.tick >= kEarlyTicks ? kLeftLate : kLeftEarly;
  GiveUpSlot(p);
  MessageLine(kLeaveColour, NameOf(p) + gMessageLines.Line(kDroppedLine));
}

// The player of the machine whose game is being run: the local player, or
// during playback the local player of the machine that recorded it.
uint32_t RecordedMachinePlayer() { return SessionReplayPlaying() ? TransportReplayLocalPlayer() : LocalPlayer(); }

// A player was reported out of step by `reporter`; acted on only on the
// reporter's machine (in a replay, the recording one's). Reported itself,
// this machine leaves every other player behind and quits.
void DropReported(uint32_t victim, uint32_t reporter) {
  const uint32_t local = RecordedMachinePlayer();
  if (reporter != local || !PlayerPresent(local) || !PlayerIndexValid(victim)) return;
  if (victim != local) return DropPlayer(victim);
  for (uint32_t p = 0; p < 8; ++p) {
    if (p == local || !PlayerPresent(p)) continue;
    DropPlayer(p);
    gPlayerLeaveResult[p] = kCutOff;
  }
  RequestQuit();
}

void Cheat(uint32_t sub, uint32_t sender, uint32_t a2) {
  const bool fromHere = sender == LocalPlayer();
  const auto decide = [] {
    gGameDecided = 1;
    GameResult = RESULT_WIN;
  };
  switch (sub) {
    case 0:
      if (fromHere) decide();
      return;
    case 1:
      // The option decides what the fog keeps seen, which target choice
      // reads: a replay flips it where the recorded machine did.
      if (sender != RecordedMachinePlayer()) return;
      gSetupData.fogOption = gSetupData.fogOption != 0 ? 0 : 1;
      FogRevealAll();
      return;
    case 2:
      gScenarioBlock.stageNumber = -1;
      return decide();
    case 14:
      gScenarioBlock.stageNumber = 7;
      return decide();
    case 15: gPlayerSlots.resourceA[sender] += 10000; return;
    case 16: {
      if (!SenderLiveUnit(a2, sender)) return;
      UnitRecord& u = UnitAt(a2);
      u.level = 9;
      u.maxHp += 100;
      u.hp += 100;
      u.op += 100;
      u.dp += 100;
      if (u.maxMp != 0) {
        u.maxMp += 100;
        u.mp += 100;
      }
      return;
    }
    case 17:
      for (UnitTypeRecord& t : gUnitTypes) t.buildTime = 10;
      for (int i = 0; i < UPGRADE_TABLE_CAPACITY; ++i) {
        gUpgradeTable[i].formulas[0].initial = 10;
        gUpgradeTable[i].formulas[0].kind = 0;
      }
      for (uint32_t u = gMapHeaderBlock.unitLive; UnitOffsetValid(u); u = UnitAt(u).next) {
        UnitRecord& r = UnitAt(u);
        if (r.type >= kFirstBuildingType && r.bag[0] == 1) r.progress = 0;
      }
      return;
    case 18: gMapHeaderBlock.supplyCap[sender] = 500; return;
    default:
      if (sub >= 3 && sub <= 13) {
        gScenarioBlock.stageNumber = static_cast<int32_t>(sub - 3);
        decide();
      }
      return;  // 19-22 and beyond: nothing
  }
}

}  // namespace

void CmdCheat(const Command& c) {
  // Cheats belong to games played on one machine: from another machine (or
  // in a replay of such a game) they would change everyone's game.
  if (Multiplayer()) return;
  Cheat(c.a1, c.sender, c.a2);
}

void CmdCatchUpMode(const Command& c) {
  gCatchUp = c.a1;
  CatchUpApply();
}

void CmdSync(const Command&) {
  if (CurrentCommand) TransportSyncCommand(*CurrentCommand);
}

void CmdLeave(const Command& c) {
  const uint32_t local = LocalPlayer();
  SendCommand(CommandWord(local, CMD_LEAVE_ACK), c.sender, 0, 0, 0, 0);
  SendUnsentCommands();
  // The own leave keeps the own slot while the acknowledgements come; a
  // replay keeps the recording machine's player as its game did.
  if (c.sender == RecordedMachinePlayer() || !PlayerPresent(c.sender)) return;
  gPlayerSlots.types[c.sender] = static_cast<int32_t>(SLOT_NONE);
  HumanGone();
  TransportTeamMemberLeft(c.sender);
  GiveUpSlot(c.sender);
  gPlayerLeaveResult[c.sender] = static_cast<uint8_t>(c.a4);
  if (c.a1 < kQuietLeave) MessageLine(kLeaveColour, NameOf(c.sender) + gMessageLines.Line(kLeaveLineBase + c.a1));
}

void CmdLeaveAck(const Command& c) {
  const uint32_t local = LocalPlayer();
  if (gLeavePending == 0 || c.a1 != local || !PlayerIndexValid(local)) return;
  gLeaveAcks[c.sender] = 1;
  for (uint32_t p = 0; p < 8; ++p)
    if (PlayerPresent(p) && gLeaveAcks[p] == 0) return;
  RequestQuit();
}

void CmdSetAlliance(const Command& c) {
  gPlayerSlots.allianceMask[c.sender] = c.a4;
  gPlayerSlots.visionMask[c.sender] = c.a5;
  if (c.a1 == 1) gAlliedVictoryMask |= 1u << c.sender;
  else gAlliedVictoryMask &= ~(1u << c.sender);
}

void CmdDropNotice(const Command& c) {
  if (c.a1 == 0) return DropReported(c.sender, c.a4);
  // The drop itself, in the dropped player's own name: the transport runs
  // it at the cut that the votes decided (or for a mismatch this machine saw
  // itself), in the same tick on every machine. Cut by the others, this
  // machine is out of step with them, and leaves them all. A drop in any
  // other name (a decision, which only the transport reads) changes nothing.
  if (c.a1 == 2) {
    if (c.a2 != c.sender) return;
    return c.a2 == RecordedMachinePlayer() ? DropReported(c.a2, c.a2) : DropPlayer(c.a2);
  }
  if (c.a1 != 1) return;
  // A vote, in its voter's sequence: the transport counts the votes where
  // they are stored and cuts the player they vote out; here the vote is
  // kept for the waiting page. A vote that names its own voter is not one.
  const uint8_t votes = static_cast<uint8_t>(c.a4);
  if ((votes >> c.sender & 1) != 0) return;
  gDropVotes[c.sender] = votes;
}

void CmdPause(const Command& c) {
  if (c.a1 == 1) PauseBegin(c.sender);
  else PauseEnd(c.sender);
}

void PauseBegin(uint32_t sender) {
  if (gPaused != 0) return;  // the banner is drawn with every frame
  const bool multiplayer = Multiplayer();
  if (multiplayer && gPausesLeft[sender] == 0) return;
  gPaused = 1;
  if (multiplayer) {
    gPausesLeft[sender] -= 1;
    MessageLine(kPauseColour, NameOf(sender) + gMessageLines.Line(kPausedLine) + std::to_string(gPausesLeft[sender]) +
                                  gMessageLines.Line(kPausesLeftLine));
  }
  MusicPauseTrack();
  InputReset();
}

void PauseEnd(uint32_t sender) {
  gPaused = 0;
  if (Multiplayer()) MessageLine(kPauseColour, NameOf(sender) + gMessageLines.Line(kResumedLine));
  MusicResumeTrack();
  InputReset();
}

void CmdResendRequest(const Command&) {}
void CmdNothingNewer(const Command&) {}
