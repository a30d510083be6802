/*
 * Looks up a cursor state's images in a small table and steps the shared gCursorAnimation, which
 * remembers state, first image, frame and clock between calls, so a cursor moves only while calls
 * keep coming.
 */
#include "game/input/selection/cursor_states.h"

#include "game/interface/selection_state.h"
#include "w95_lib/input/software_cursor.h"

namespace {

struct Entry {
  uint32_t state;
  CursorStateInfo info;
};
constexpr Entry kStates[] = {
    {0, {0, 1, 0}},     {1, {80, 4, 110}}, {2, {7, 1, 0}},     {3, {72, 1, 100}},  {4, {64, 8, 100}},
    {5, {40, 8, 100}},  {6, {0, 1, 0}},    {7, {16, 1, 0}},    {8, {80, 4, 110}},  {9, {48, 8, 110}},
    {10, {92, 4, 110}}, {36, {96, 4, 110}},
};
constexpr CursorStateInfo kAbility{48, 8, 100};

}  // namespace

CursorStateInfo CursorStateOf(uint32_t state) {
  if (state >= TARGETING_ABILITY_FIRST && state <= TARGETING_ABILITY_LAST) return kAbility;
  for (const Entry& e : kStates)
    if (e.state == state) return e.info;
  // Entry 0 must stay the arrow, because unknown states fall back to it.
  return kStates[0].info;
}

void CursorShowState(uint32_t state, int32_t firstImage, uint32_t now) {
  CursorAnimation& a = gCursorAnimation;
  const CursorStateInfo info = CursorStateOf(state);
  if (state != a.state || firstImage != a.firstImage) {
    a.state = state;
    a.firstImage = firstImage;
    a.frame = 0;
    a.clock = now;
  } else if (info.period != 0 && now - a.clock >= info.period) {
    // The clock restarts at now, so a late call moves on one frame, not several; with 8 frames,
    // frame 7 wraps to 0.
    a.clock = now;
    a.frame = a.frame + 1 >= info.frames ? 0 : a.frame + 1;
  }
  CursorSetImage(firstImage + static_cast<int32_t>(a.frame));
}

void CursorShowState(uint32_t state, uint32_t now) { CursorShowState(state, CursorStateOf(state).firstImage, now); }
