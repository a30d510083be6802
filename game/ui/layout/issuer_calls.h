// What the minimap issues through the command issuers, through a table the
// program fills: an order request of a kind at a map point, and an ability
// cast at a map point. Each call is counted; an unset entry does nothing.
#pragma once

#include <cstdint>

struct LayoutIssuerCalls {
  void (*orderAtPoint)(uint32_t kind, int32_t x, int32_t y) = nullptr;
  void (*castAtPoint)(uint32_t ability, int32_t x, int32_t y) = nullptr;
};
extern LayoutIssuerCalls gLayoutIssuerCalls;

struct LayoutIssuerCallCounts {
  uint32_t orderAtPoint = 0;
  uint32_t castAtPoint = 0;
};
extern LayoutIssuerCallCounts gLayoutIssuerCallCounts;

void LayoutOrderAtPoint(uint32_t kind, int32_t x, int32_t y);
void LayoutCastAtPoint(uint32_t ability, int32_t x, int32_t y);
// Empty entries and zero counts (tests).
void LayoutIssuerCallsReset();
