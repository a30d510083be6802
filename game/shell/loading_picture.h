// The loading picture, the first thing the game shows once the display has
// its mode: palette member 7 and picture member 8 of archive 01, full screen.
#pragma once

// The message line that captions the fatal archive box of boot loading.
constexpr int kLineFileErrorCaption = 24;

// Game thread: shows the picture. When it cannot be shown the fatal archive
// box reports the archive and member (captioned with message line 24) and
// the thread ends there; elsewhere the report returns, and so does false.
bool LoadingPictureShow();

// What the game thread does after boot until the front-end menus take its
// place: the loading picture stays on the screen until the player asks to
// quit (Alt+F4), after which the game thread's end closes the window.
void LoadingPictureWaitForQuit();
