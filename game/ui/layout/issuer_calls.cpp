#include "game/ui/layout/issuer_calls.h"

LayoutIssuerCalls gLayoutIssuerCalls;
LayoutIssuerCallCounts gLayoutIssuerCallCounts;

void LayoutOrderAtPoint(uint32_t kind, int32_t x, int32_t y) {
  ++gLayoutIssuerCallCounts.orderAtPoint;
  if (gLayoutIssuerCalls.orderAtPoint) gLayoutIssuerCalls.orderAtPoint(kind, x, y);
}

void LayoutCastAtPoint(uint32_t ability, int32_t x, int32_t y) {
  ++gLayoutIssuerCallCounts.castAtPoint;
  if (gLayoutIssuerCalls.castAtPoint) gLayoutIssuerCalls.castAtPoint(ability, x, y);
}

void LayoutIssuerCallsReset() {
  gLayoutIssuerCalls = {};
  gLayoutIssuerCallCounts = {};
}
