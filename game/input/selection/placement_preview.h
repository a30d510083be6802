// What the map shows while a building is being placed and after a point
// order: the building's footprint tinted cell by cell, and the order-point
// marker.
#pragma once

#include <cstdint>

void PlacementPreviewDraw();

void OrderMarkerStart(int32_t x, int32_t y);
void OrderMarkerStop();
void OrderMarkerDraw();
