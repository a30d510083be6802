// The world's step of a simulation tick.
#pragma once

// Recounts supply, drops stale resource reservations, runs the morale pass,
// ticks every live unit (types 0-95) and building in live-list order (units
// created meanwhile wait for the next step), then moves the units that died
// to the dying list and frees those that left play. Nothing in the map
// editor's build.
void WorldUpdate();
