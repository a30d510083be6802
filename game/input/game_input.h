// The input step of a game frame: the events the input hook queued are
// handed to the keyboard and the mouse handlers, then the pointer's per-frame
// work runs (minimap drag, scrolling, hover and cursor) and the command
// panel is rebuilt.
#pragma once

// The frame's input step; also run once inside a trigger pass.
void GameInput();
// Takes every waiting event and dispatches it. While the input is locked
// only the F10 and Esc key presses reach the keyboard.
void GameEventDrain();
// Handles the current mouse event with the context recorded when it was queued.
void MouseEventDispatch();
