// Opens the direct connection window wherever the network windows ask for
// it: the network menu, the Connect window, and a room or Create Game window
// left in network mode 1.
#pragma once

void P2PInstall();
