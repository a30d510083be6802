// What a targeted press on the minimap gives: the order or ability at a map
// point, through entries the program fills with the command issuers.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct LayoutIssuerCalls {
  NarrowEntry<void(uint32_t kind, int32_t x, int32_t y)> orderAtPoint;
  NarrowEntry<void(uint32_t ability, int32_t x, int32_t y)> castAtPoint;
};
TABLE_ENTRIES(LayoutIssuerCalls, orderAtPoint, castAtPoint)
extern LayoutIssuerCalls gLayoutIssuerCalls;

void LayoutIssuerCallsReset();
