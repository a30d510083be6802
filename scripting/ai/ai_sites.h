// Where a computer player puts its buildings: a site near the placement
// point of the building's class that keeps its units' paths open, and the
// site of a new base beside a resource field no main building claims.
// Positions are map cells unless pixels are named.
#pragma once

#include <cstdint>

#include "scripting/ai_state/ai_state.h"

// The placement class of a building type: 1-5 name a list of placement
// points, 0 gets no site (main buildings and types that are no building).
int32_t AiPlacementClass(int32_t type);

// The pixel point of a site for a new building of `type`; x = -1 for none.
AiPoint AiPlaceBuilding(int player, int32_t type);
// Whether a building of `type` at the pixel point `site` leaves open the
// paths from the rally point to the player's producing buildings. The
// footprint marks it sets for the searches are always taken back.
bool AiPlacementKeepsPaths(int player, uint32_t unit, int32_t type, AiPoint site);

// A resource field as the base-site search groups its cells.
inline constexpr int AI_CLUSTERS = 52;
inline constexpr int AI_CLUSTER_POINTS = 20;
struct AiCluster {
  uint32_t flags = 0;  // 1: taken
  int32_t amount = 0;
  int32_t x = 0, y = 0;  // running midpoint
  int32_t level = 0;     // height level
  int32_t count = 0;
  AiPoint points[AI_CLUSTER_POINTS]{};
};
struct AiClusterTable {
  int32_t used = 0;
  AiCluster clusters[AI_CLUSTERS];
};
// Rebuilt by every base-site search; never saved.
extern AiClusterTable gAiClusters;

// The top-left cell of a site for the player's next main building; false
// for none.
bool AiFindBaseSite(int player, AiPoint* site);
// Adds a resource cell to the cluster table; false when the table is full
// and the player has no base to measure from.
bool AiClusterAdd(int player, AiPoint cell);
// The top-left cell of the footprint of `type`, found along `legs` legs of
// the spiral around `centre`, that fits and lies nearest `centre`.
bool AiSiteSearch(int32_t type, AiPoint centre, int32_t level, int32_t legs, AiPoint* site);
// Whether a footprint of width x height cells from `corner` suits a main building.
bool AiSiteFits(AiPoint corner, int32_t level, int32_t width, int32_t height);
