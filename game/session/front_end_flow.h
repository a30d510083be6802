// The front end's flow on the game thread: the main menu and what each of
// its choices leads to (the single-player menu, network play, the movies),
// how a game of each kind is set up, started and run, and where each returns
// when it ends. A command-line launch runs its one game instead.
#pragma once

#include <atomic>
#include <cstdint>

// What the network windows decided when they let the game thread go: 2 back
// to the menus (the default), 1 a game is to start.
inline constexpr int32_t FRONT_END_BACK = 2;
inline constexpr int32_t FRONT_END_PLAY = 1;
extern std::atomic<int32_t> gFrontEndResult;

// Runs until the player leaves the main menu.
void FrontEndMenuLoop();

// The choices' parts, each returning where the flow goes on.
void FrontEndSinglePlayer();
void FrontEndLocalGame();
void FrontEndMultiplayer();
void FrontEndCommandLineGame();
void FrontEndEndingMovie();

// Window thread: the room and the Create Game window close and let the game
// thread go on.
void ResumeGameFromRoom();
