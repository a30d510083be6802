// The handlers of the gathering states, one call per tick. An ordinary
// worker walks to a resource cell, harvests, carries the load to its owner's
// nearest main building and walks back; the remote worker harvests from a
// distance and sends each load home as a flying carrier effect, starting the
// next load once that one has arrived.
#pragma once

#include <cstdint>

void StateGatherStart(uint32_t unit);       // 40
void StateGatherHarvest(uint32_t unit);     // 41
void StateGatherToResource(uint32_t unit);  // 42
void StateGatherDrop(uint32_t unit);        // 43
void StateGatherReturn(uint32_t unit);      // 44
void StateGatherWait(uint32_t unit);        // 45
void StateRemoteGatherStart(uint32_t unit);  // 83
void StateRemoteHarvest(uint32_t unit);      // 84
void StateRemoteToResource(uint32_t unit);   // 85
void StateRemoteWait(uint32_t unit);         // 86
void StateRemoteSend(uint32_t unit);         // 88

// Ticks of harvesting that make one load of the remote worker.
inline constexpr int32_t REMOTE_HARVEST_TICKS = 62;
