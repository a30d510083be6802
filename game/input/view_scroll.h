// Scrolling the view by the screen edges and the arrow keys, with an
// acceleration step that grows while the view keeps scrolling and falls back
// one step a frame when it stops, and the scroll cursor of the edges.
#pragma once

#include <cstdint>

// Map pixels a scroll moves by scroll speed (the setup data's, 0-15) and
// acceleration step (0-7).
extern const uint8_t kScrollSteps[16][8];

// The step for the current speed and acceleration; during replay playback at
// most one step per 31 ms slot of the clock (another call in the same slot
// gives 0).
int32_t ScrollStep();
void ScrollLeft();
void ScrollRight();
void ScrollUp();
void ScrollDown();
// The frame's scroll: by the edges the pointer touches (setting the scroll
// cursor code), else by the arrow keys held or pressed since the last frame.
void ViewEdgeScroll();
// Notes a key press for the next frame's scroll (arrow keys only).
void ScrollKeyPressed(uint8_t scan);
// After the frame's pointer step: the acceleration step rises while the view
// scrolled, falls otherwise; the scrolled flag is cleared.
void ScrollAccelerate();
