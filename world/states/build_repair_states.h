// The handlers of the build and repair states, one call per tick: an
// ordinary worker walks to a site, places the building and stays inside it
// while it grows, and repairs standing next to its target; the remote worker
// builds and repairs from up to half its sight range through ability
// effects, and takes over a building under construction that has no builder.
#pragma once

#include <cstdint>

void StateRepairStart(uint32_t unit);        // 16
void StateRepairWork(uint32_t unit);         // 17
void StateRepairWalk(uint32_t unit);         // 18
void StateBuildStart(uint32_t unit);         // 35
void StateBuildConstruct(uint32_t unit);     // 36
void StateBuildWalk(uint32_t unit);          // 37
void StateRemoteBuildStart(uint32_t unit);   // 90
void StateRemoteBuild(uint32_t unit);        // 91
void StateRemoteBuildWalk(uint32_t unit);    // 92
void StateRemoteRepairStart(uint32_t unit);  // 125
void StateRemoteRepair(uint32_t unit);       // 126
void StateRemoteRepairWalk(uint32_t unit);   // 127

// One construction step of building b: complete once its progress has
// reached its type's build time; otherwise one more step of progress and
// of hit points spread over the build time, complete early when repairs
// have brought its hit points to the type's full value (`setFull` then puts
// them at exactly that value). True when complete.
bool ConstructionStep(uint32_t b, bool setFull);

// Message lines the workers announce to the local player.
inline constexpr int32_t BUILD_FAILED_LINE = 98;
inline constexpr int32_t BUILD_COMPLETE_LINE = 100;
