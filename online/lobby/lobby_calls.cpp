/*
 * Defines the one call table that the lobby's windows share.
 */
#include "online/lobby/lobby_calls.h"

LobbyCalls gLobbyCalls;
