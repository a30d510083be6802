// A computer player's army step: every unit below the buildings belongs to
// one of the player's task groups; each turn the groups are recounted, new
// units are placed, every member gets the order its group's kind calls for,
// and the groups move on through their kinds (escorts, transports, waves,
// defence groups).
#pragma once

#include <cstdint>

#include "scripting/ai/ai_targets.h"

// Group kinds the army step knows by name.
inline constexpr int32_t AI_KIND_TRIGGER_TEAM = 1;
inline constexpr int32_t AI_KIND_WORKERS = 2;
inline constexpr int32_t AI_KIND_EXPANSION = 4;
inline constexpr int32_t AI_KIND_POOL = 6;
inline constexpr int32_t AI_KIND_POOL_GATHERING = 7;
inline constexpr int32_t AI_KIND_HUNT = 8;
inline constexpr int32_t AI_KIND_DETECTOR_WAITING = 9;
inline constexpr int32_t AI_KIND_DETECTOR_ESCORT = 10;
inline constexpr int32_t AI_KIND_ESCORT_RESERVE = 11;
inline constexpr int32_t AI_KIND_SUPPORT_WAITING = 13;
inline constexpr int32_t AI_KIND_SUPPORT_ESCORT = 14;
inline constexpr int32_t AI_KIND_IDLE_TRANSPORTS = 18;
inline constexpr int32_t AI_KIND_WAVE = 22;
inline constexpr int32_t AI_KIND_WAVE_ATTACKING = 24;
inline constexpr int32_t AI_KIND_DEFENCE = 31;

void AiCommandArmy(int player);
void AiAssignGroup(uint32_t unit);
void AiGroupUnitStep(uint32_t unit);

struct AiArmy {
  int32_t workers = 0;   // members of kinds 2 and 3
  int32_t pool = 0;      // strength of kinds 6-7
  int32_t hunt = 0;      // of kind 8
  int32_t waves = 0;     // of kinds 22-27
  int32_t escorted = 0;  // of kinds 28-30
  int32_t defence = 0;   // of kinds 31-33
};
AiArmy AiArmyStrength(int player);

// The arrival radius of a group, in pixels.
int32_t AiArrivalRadius(int32_t kind, int32_t count);

int32_t AiFindEscortTarget(int player, int32_t group);
int32_t AiFindSupportTarget(int player, int32_t group);
int32_t AiFindEscort(int player, int32_t group);
int32_t AiFindSupport(int player, int32_t group);
int32_t AiFindOpenTransportGroup(int player);
int32_t AiFindUncarriedGroup(int player);
