/*
 * Defines the one global table the network windows open through.
 */
#include "multiplayer/room/net_window_openers.h"

NetWindowOpeners gNetWindowOpeners;
