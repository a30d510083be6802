/*
 * Interprets a compiled script one record at a time. AiRunScript loops from record 0 and hands its
 * program counter to RunAiScriptRecord, which writes a parameter into gAiState, jumps, or replaces
 * the whole script. Many ADD and SUB commands act only while waveCount differs from lastWaveCount;
 * the loop's caller levels the two after the last record, so such a change lands once per wave
 * instead of once per turn.
 */
#include "scripting/ai/ai_runner.h"

#include <span>

#include "scripting/ai/ai_targets.h"
#include "scripting/ai/ai_tribes.h"
#include "scripting/ai_script/ai_script.h"
#include "scripting/ai_script/ai_script_keywords.h"
#include "scripting/ai_state/ai_state.h"
#include "w95_lib/members/content_members.h"
#include "world/random/game_random.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace {

// What a value command does to its field.
enum class Op { kSet, kAdd, kSub, kSubCapped };

// Limits use b as the result, not just as a bound. kAdd with x 5, a 3, b 6 gives 8, above 6, so 6.
// Its comparison is unsigned, so a negative sum also counts as too large and becomes b.
int32_t Applied(Op op, int32_t x, int32_t a, int32_t b) {
  switch (op) {
    case Op::kSet: return a;
    case Op::kAdd:
      x = x + a;
      return static_cast<uint32_t>(x) > static_cast<uint32_t>(b) ? b : x;
    case Op::kSub: {
      const int32_t r = x - a;
      // b is the floor: x 5, a 3, b 4 gives 2, so 4 is returned. Taking away more than x holds
      // goes straight to b, whatever the difference.
      return (a > x || r < b) ? b : r;
    }
    case Op::kSubCapped:  // the interval's lower bound is a cap
      x = x - a;
      // With b 5, 10 - 3 = 7 is cut to 5, while 2 - 3 = -1 is huge as unsigned and also becomes 5.
      return static_cast<uint32_t>(x) > static_cast<uint32_t>(b) ? b : x;
  }
  return x;
}

// The field of a SET/ADD/SUB triple of commands, by the triple's SET command.
AiPlayerWords AiState::*TripleField(int32_t set) {
  // The keys must match the list at the end of RunAiScriptRecord, which uses the returned member
  // pointer without a null test.
  switch (set) {
    case 5: return &AiState::noBuilderBery;
    case 8: return &AiState::newBaseBery;
    case 12: return &AiState::noSupply;
    case 15: return &AiState::noSupplyByUnit;
    case 30: return &AiState::unitByEnemy;
    case 34: return &AiState::attackInterval;
    case 37: return &AiState::attackCounter;
    case 40: return &AiState::attackWinable;
    case 43: return &AiState::attackByEnemy;
    case 46: return &AiState::attackBack;
    case 49: return &AiState::attackUnit;
    case 52: return &AiState::attackUnitPs;
    case 55: return &AiState::attackMove;
    case 58: return &AiState::defensePos;
    case 61: return &AiState::defenseTower;
    case 65: return &AiState::upgradeLimit;
    case 71: return &AiState::hunt;
    default: return nullptr;
  }
}

// The triples whose ADD and SUB wait for a new attack wave. The builder
// economy's and the supply's triples act on every run.
bool TripleGated(int32_t set) { return set >= 30; }

bool IsType(int32_t type) { return type >= 0 && type < AI_UNIT_TYPES; }

void ApplyMakeTarget(Op op, int p, int32_t type, int32_t a, int32_t b) {
  // The type comes straight from a script argument in some commands, so the range check keeps a
  // bad number from writing outside makeTargets.
  if (IsType(type)) gAiState.makeTargets[p][type] = Applied(op, gAiState.makeTargets[p][type], a, b);
}

uint32_t TypeCount(int32_t player, int32_t type) {
  if (player < 0 || player >= PLAYER_COUNT || type < 0 || type >= UNIT_TYPE_COUNT) return 0;
  return static_cast<uint32_t>(gMapHeaderBlock.typeCount[player][type]);
}

int32_t TribeNumber(int32_t player) {
  // The -1 for a player outside the slots matches no tribe number of zero or more in the jump
  // commands.
  return player >= 0 && player < PLAYER_SETUP_SLOTS ? gPlayerSlots.tribes[player] : -1;
}

// Counts the attack units of `player` with that player's own except flag.
uint32_t AttackUnits(int32_t player) {
  return static_cast<uint32_t>(AiCountAttackUnits(player).count);
}

std::span<const int32_t> TribeList(const AiTribe* tribe, int32_t command) {
  // An empty span makes the callers' loops do nothing for a player without a tribe. The commands
  // come in threes: 18-20 base, 21-23 middle, 24-26 high.
  if (!tribe) return {};
  if (command <= 20) return tribe->baseUnits;
  if (command <= 23) return tribe->middleUnits;
  return tribe->highUnits;
}

}  // namespace

void RunAiScriptRecord(int p, int32_t& pc) {
  AiCompiledScript& script = gAiScripts[p];
  if (pc < 0 || pc >= script.count || static_cast<size_t>(pc) >= script.records.size()) {
    // The record count is the end position; AiRunScript stops its loop on it.
    pc = script.count;
    return;
  }
  AiScriptRecord& record = script.records[static_cast<size_t>(pc)];
  ++record.execCount;
  const int32_t command = record.command;
  // The arguments are copied because LOAD_SCENARIO replaces the records and still needs a
  // afterwards.
  const int32_t a = record.args[0], b = record.args[1], c = record.args[2];
  AiState& s = gAiState;
  // Worked out afresh for every record, so a command 79 earlier in the same run can open or close
  // the gate for the records after it.
  const bool newWave = s.waveCount[p] != s.lastWaveCount[p];
  const int32_t next = pc + 1;
  // The counter moves on before the command runs, so a jump, a load or an end simply overwrites
  // it.
  pc = next;
  auto jumpIf = [&](bool condition) {
    if (condition) pc = a;
  };

  switch (command) {
    case 1: s.gatherPriority[p] = a; s.gatherPriority2[p] = b; return;
    case 2: {
      const AiTribe* tribe = AiTribeOf(p);
      // Raises the builder target to at least a and never lowers it: 8 stays 8 when a is 5.
      if (tribe && s.makeTargets[p][tribe->builder] < a) s.makeTargets[p][tribe->builder] = a;
      return;
    }
    case 3: case 4: {
      const AiTribe* tribe = AiTribeOf(p);
      if (tribe) ApplyMakeTarget(command == 3 ? Op::kAdd : Op::kSub, p, tribe->builder, a, b);
      return;
    }
    case 11: s.unitMakePriority[p] = a; s.unitMakePriority2[p] = b; return;
    case 18: case 21: case 24:
      for (int32_t t : TribeList(AiTribeOf(p), command)) s.makeTargets[p][t] = a;
      return;
    // Within these pairs the remainder picks the operation: 22 - 19 = 3 leaves 0 and adds, 23 - 19
    // = 4 leaves 1 and subtracts.
    case 19: case 20: case 22: case 23: case 25: case 26:
      if (!newWave) return;
      for (int32_t t : TribeList(AiTribeOf(p), command))
        ApplyMakeTarget((command - 19) % 3 == 0 ? Op::kAdd : Op::kSub, p, t, a, b);
      return;
    case 27: ApplyMakeTarget(Op::kSet, p, a, b, 0); return;
    case 28: case 29:
      if (!newWave) return;
      ApplyMakeTarget(command == 28 ? Op::kAdd : Op::kSub, p, a, b, c);
      return;
    case 33: return;  // the counter table is the tribes' own
    case 64: s.upgradePriority[p] = a; s.upgradePriority2[p] = b; return;
    case 68: s.upgradeBery[p] = a; return;
    case 69: s.upgradeExp[p] = a; return;
    case 70: s.upgradeDetect[p] = a; return;
    case 74: pc = a; return;
    case 75: jumpIf(static_cast<uint32_t>(b) < GameRandom(static_cast<uint32_t>(c))); return;
    case 76: jumpIf(s.island[p] == 1); return;
    case 77: jumpIf(s.island[p] == 0); return;
    case 78: s.runCount[p] = a; return;
    case 79: s.waveCount[p] = a; return;
    // Counts are compared as unsigned, so a negative b acts as a very large threshold that the
    // count does not reach in practice.
    case 80: jumpIf(static_cast<uint32_t>(s.runCount[p]) >= static_cast<uint32_t>(b)); return;
    case 81: jumpIf(static_cast<uint32_t>(s.runCount[p]) < static_cast<uint32_t>(b)); return;
    case 82: jumpIf(static_cast<uint32_t>(s.waveCount[p]) >= static_cast<uint32_t>(b)); return;
    case 83: jumpIf(static_cast<uint32_t>(s.waveCount[p]) < static_cast<uint32_t>(b)); return;
    case 84: jumpIf(gMapHeaderBlock.tick >= static_cast<uint32_t>(b)); return;
    case 85: jumpIf(gMapHeaderBlock.tick < static_cast<uint32_t>(b)); return;
    case 86: jumpIf(TypeCount(p, b) >= static_cast<uint32_t>(c)); return;
    case 87: jumpIf(TypeCount(p, b) < static_cast<uint32_t>(c)); return;
    case 88: jumpIf(AttackUnits(p) >= static_cast<uint32_t>(b)); return;
    case 89: jumpIf(AttackUnits(p) < static_cast<uint32_t>(b)); return;
    // An enemy number outside the player range counts as zero units, so command 91 then jumps for
    // any nonzero c.
    case 90: jumpIf(TypeCount(s.enemy[p], b) >= static_cast<uint32_t>(c)); return;
    case 91: jumpIf(TypeCount(s.enemy[p], b) < static_cast<uint32_t>(c)); return;
    case 92: jumpIf(AttackUnits(s.enemy[p]) >= static_cast<uint32_t>(b)); return;
    case 93: jumpIf(AttackUnits(s.enemy[p]) < static_cast<uint32_t>(b)); return;
    case 94: jumpIf(TribeNumber(p) == b); return;
    case 95: jumpIf(TribeNumber(s.enemy[p]) == b); return;
    case AICMD_LOAD_SCENARIO: {
      // This must come before the compile, while the reference still points into the old records.
      --record.execCount;  // the record is replaced; the run counts it instead
      const bool ok = AiCompileScript(content::kSkirmishScriptArchive, static_cast<uint32_t>(a), p);
      // A member of -1 makes the next AiRunScript return at once, since it is tested on entry
      // only.
      s.scriptMember[p] = ok ? a : -1;
      AiResetPlayer(p);
      pc = 0;
      return;
    }
    case AICMD_UNUSED_SCRIPT: case AICMD_UNUSE_SCRIPT:
      // Ends this run at once; AiTick reads the flag before it gives the player a later turn.
      s.disabled[p] = 1;
      pc = script.count;
      return;
    case 99: s.exceptTriggerTeam[p] = 1; return;
    case 100: s.exceptTriggerTeam[p] = 0; return;
    case AICMD_END: pc = script.count; return;
    default: break;
  }

  // The SET/ADD/SUB triples on one field each.
  for (int32_t set : {5, 8, 12, 15, 30, 34, 37, 40, 43, 46, 49, 52, 55, 58, 61, 65, 71}) {
    // Each triple covers three consecutive numbers: command 36 belongs to set 34 with which 2, the
    // capped subtraction.
    if (command < set || command >= set + 3) continue;
    const int32_t which = command - set;
    // SET passes at any time; only ADD and SUB are held back, and only in triples from 30 up.
    if (which > 0 && TripleGated(set) && !newWave) return;
    const Op op = which == 0 ? Op::kSet : which == 1 ? Op::kAdd : set == 34 ? Op::kSubCapped : Op::kSub;
    AiPlayerWords AiState::*field = TripleField(set);
    (s.*field)[p] = Applied(op, (s.*field)[p], a, b);
    return;
  }
}

void AiRunScript(int p) {
  if (p < 0 || p >= AI_PLAYER_COUNT || gAiState.scriptMember[p] == -1) return;
  int32_t pc = 0;
  // The array and its count are read again before every record: a
  // LOAD_SCENARIO continues in the script it loaded.
  for (int32_t executed = 0; executed < AI_RUN_RECORD_LIMIT; ++executed) {
    const AiCompiledScript& script = gAiScripts[p];
    if (pc < 0 || pc >= script.count || static_cast<size_t>(pc) >= script.records.size()) break;
    RunAiScriptRecord(p, pc);
  }
  // Done after the loop so that all records of this run see the same gate. With waveCount 3 and
  // last 2 the additions apply now, then wait until waveCount changes again.
  gAiState.lastWaveCount[p] = gAiState.waveCount[p];
  // Scripts therefore read the number of runs already finished, and a value set by command 78 is
  // one higher at the next run.
  ++gAiState.runCount[p];
}
