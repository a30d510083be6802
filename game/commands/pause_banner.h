// The pause and resume commands, and the pause banner the frame draws while
// the game is paused.
#pragma once

#include <cstdint>

// Pauses the game for the sender (nothing when already paused; in a network
// game only while the sender has pauses left, one of which it uses, told to
// everyone); the music pauses and the input state is reset.
void PauseBegin(uint32_t sender);
// Resumes the game (told to everyone in a network game); the music resumes
// and the input state is reset.
void PauseEnd(uint32_t sender);

// The banner centred at the top of the screen in the text font: message line
// 44, line 52 one text line lower, and line 53 below it while bit 9 of the
// millisecond clock is clear, so that it blinks.
void PauseBannerDraw();
