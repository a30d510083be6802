/*
 * Defines the one global table the room calls outward through.
 */
#include "multiplayer/room/net_outer_calls.h"

NetOuterCalls gNetOuterCalls;
