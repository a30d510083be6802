// Points the bitmap text at the display's back surface.
#pragma once

// Sets the text state's surface to the back surface as the display state
// describes it now, and the clip rectangle to the whole screen; part of every
// mode set's screen set-up, and of a program that points the display at a
// buffer of its own.
void TextTargetToScreen();
