#include "scripting/ai/ai_schedule.h"

#include <cstdio>

#include "scripting/ai/ai_analysis.h"
#include "scripting/ai/ai_army.h"
#include "scripting/ai/ai_attack.h"
#include "scripting/ai/ai_bases.h"
#include "scripting/ai/ai_hooks.h"
#include "scripting/ai/ai_runner.h"
#include "scripting/ai/ai_production.h"
#include "scripting/ai/ai_workers.h"
#include "scripting/ai_script/ai_script.h"
#include "scripting/ai_state/ai_state.h"
#include "w95_lib/members/content_members.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/update/player_counts.h"

namespace {

constexpr int32_t kSlotClosed = 2;
constexpr int32_t kSlotObserver = 20;
constexpr uint32_t kTurnTicks = 16;

// Compiles and tells standard error which lines failed, naming the archive
// and member; the game goes on with the lines that compiled.
bool Compile(const char* archive, int32_t member, int player) {
  if (member < 0) return false;
  const bool ok = AiCompileScript(archive, static_cast<uint32_t>(member), player);
  for (const AiScriptFault& f : AiCompileFaults())
    std::fprintf(stderr, "%s member %d, line %d: %s\n", archive, member, f.line, f.reason.c_str());
  return ok;
}

void DecisionSteps(int p) {
  AiManageWorkers(p);
  AiUpgrade(p);
  AiProduce(p);
  AiAttack(p);
  AiRunTaskSlots(p);
  AiCommandArmy(p);
}

}  // namespace

bool AiIsComputer(int p) { return p >= 0 && p < AI_PLAYER_COUNT && gPlayerSlots.types[p] == AI_SLOT_COMPUTER; }

int32_t AiScenarioMember(int p) {
  int32_t first = 0, second = 0;
  AiScenarioNumbers(&first, &second);
  return p + 8 * first + 64 * second;
}

void AiLoadPlayerScript(int p) {
  if (!AiIsComputer(p)) return;
  const bool skirmish = AiUsesSkirmishScript();
  const int32_t member = skirmish ? 0 : AiScenarioMember(p);
  const bool ok = Compile(skirmish ? content::kSkirmishScriptArchive : content::kScenarioScriptArchive, member, p);
  gAiState.scriptMember[p] = ok ? member : -1;
  if (gMapHeaderBlock.tick == 0) AiResetPlayer(p);
}

void AiStartPlayers() {
  for (int p = 0; p < AI_PLAYER_COUNT; ++p) {
    if (!AiIsComputer(p)) continue;
    const StartLocation home = gPlayerSlots.startLocations[p];
    int32_t enemy = 0;
    int32_t nearest = 0;
    bool found = false;
    for (int e = 0; e < AI_PLAYER_COUNT; ++e) {
      const int32_t type = gPlayerSlots.types[e];
      if (PlayerCountsAllied(static_cast<uint32_t>(p), static_cast<uint32_t>(e)) || type == kSlotObserver ||
          type == kSlotClosed)
        continue;
      const StartLocation there = gPlayerSlots.startLocations[e];
      const int32_t d = ApproxDistance(there.x - home.x, there.y - home.y);
      if (!found || d < nearest) {
        found = true;
        nearest = d;
        enemy = e;
      }
    }
    gAiState.enemy[p] = enemy;
    AiLoadPlayerScript(p);
  }
}

// A player's member does not say which archive it came from. A scenario
// game starts each player on the scenario archive's member for its slot,
// and LOAD_SCENARIO moves it to the skirmish archive; so a member equal to
// the slot's scenario member is read from the scenario archive, any other
// from the skirmish archive. A saved or replayed scenario game thus runs the
// scripts it ran.
void AiReloadScripts() {
  const bool skirmish = AiUsesSkirmishScript();
  for (int p = 0; p < AI_PLAYER_COUNT; ++p) {
    if (!AiIsComputer(p)) continue;
    const int32_t member = gAiState.scriptMember[p];
    const bool scenario = !skirmish && member == AiScenarioMember(p);
    gAiState.scriptMember[p] = Compile(scenario ? content::kScenarioScriptArchive : content::kSkirmishScriptArchive, member, p) ? member : -1;
  }
}

void AiTick() {
  const uint32_t tick = gMapHeaderBlock.tick;
  if (tick == 1) {
    for (int o = 0; o < OWNER_COUNT; ++o) gSupplyProvided[o] = gSupplyUsed[o] = 0;
    for (int p = 0; p < AI_PLAYER_COUNT; ++p) {
      if (!AiIsComputer(p)) continue;
      AiRunScript(p);
      if (gAiState.disabled[p] != 0) continue;
      AiScanBases(p);
      AiAnalyseMap(p);
      DecisionSteps(p);
    }
    return;
  }
  if (tick == 0 || tick % kTurnTicks != 0) return;
  const int p = static_cast<int>(tick / kTurnTicks % AI_PLAYER_COUNT);
  if (!AiIsComputer(p) || gAiState.disabled[p] != 0) return;
  AiRunScript(p);
  DecisionSteps(p);
}
