/*
 * Defines two shared session words, both starting at zero.
 */
#include "game/session/session_flags.h"

uint32_t gLocalGame = 0;
uint32_t gAlliedVictoryMask = 0;
