// A computer player's reading of the ground between its newest base and the
// enemy: an anchor and a facing toward the enemy, placement points for five
// classes of buildings, a defence point and a rally point; and the spiral
// searches and the path probe that site searches use. Positions are map
// cells unless pixels are named.
#pragma once

#include <cstdint>

#include "scripting/ai_state/ai_state.h"

// Cell step of facings 0-8 (1 up, clockwise).
extern const AiPoint gAiFacingStep[9];
// Row f: facings around facing f; column 6 is f itself, 5 and 4 an eighth
// of a turn to either side, 2 and 3 a quarter, 1 and 0 three eighths.
extern const int32_t gAiFacingRows[9][7];

// The square spiral from a cell: legs of 1, 1, 2, 2, 3, 3, ... cells going
// right, down, left, up; the start cell itself is never visited. `visit`
// returns false to end the walk; `turnDone` (after every fourth leg) returns
// false to end it too. The result is the number of legs completed.
template <class Visit, class TurnDone>
int32_t AiSpiralWalk(AiPoint start, Visit visit, TurnDone turnDone) {
  static constexpr AiPoint kLegStep[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  AiPoint at = start;
  int32_t legs = 0;
  for (int32_t length = 1;; ++length)
    for (int half = 0; half < 2; ++half) {
      const AiPoint step = kLegStep[legs % 4];
      for (int32_t i = 0; i < length; ++i) {
        at = AiPoint{at.x + step.x, at.y + step.y};
        if (!visit(at)) return legs;
      }
      ++legs;
      if (legs % 4 == 0 && !turnDone(legs)) return legs;
    }
}

// Legs of the spiral walked through Land-passable cells; the walk also ends
// after a full turn once `limit` legs are done.
int32_t AiOpenness(AiPoint cell, int32_t limit);
// Legs of the spiral walked through cells where `type` could be built.
int32_t AiBuildOpenness(AiPoint cell, uint32_t unit, int32_t type);

struct AiSpot {
  AiPoint cell{0, 0};
  int32_t openness = 0;  // 0: none found
};
// Of the 15 cells along the facing from `start`, the one with the largest
// build openness for the first main building type.
AiSpot AiSpotSearch(AiPoint start, int32_t facing, uint32_t unit);

// Runs a path search between two pixel points with a searching unit: a
// temporary one made for it, else the first live Land unit. False, with the
// search's outputs cleared, when there is no Land unit at all.
bool AiPathProbe(AiPoint startPixels, AiPoint goalPixels);

// Of the cells P[s] .. P[s + 9] of the last path search around `percent` of
// its length from the goal's end, the most open one; false when none is open.
bool AiOpenPathCell(int32_t percent, AiPoint& out);

// The analysis of the ground toward the enemy; false when there is no
// target or no base.
bool AiAnalyseMap(int player);
// Places the first defence point from the last flooded path search.
void AiDefencePoint(int player);

// Counts of the probe's and analysis's temporary unit (tests and benches).
struct AiAnalysisCounts {
  uint64_t temporaryUnits = 0;  // made
  uint64_t pathSearches = 0;    // PathFind calls
};
extern AiAnalysisCounts gAiAnalysisCounts;
