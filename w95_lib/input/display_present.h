// The frame present: the back surface copied to the screen with the software
// cursor drawn over it, and the screen shots the player asked for (taken with
// the cursor in the picture). The last step of every frame on the game thread;
// CursorCreateSurfaces installs it as the display's present, which the window
// thread also runs when it restores a lost screen.
#pragma once

// Presents the back surface with the cursor and takes pending screen shots.
void DisplayPresent();
// The same operation under its second name.
void DisplayPresentFrame();
