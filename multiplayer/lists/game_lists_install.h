// Plugs the game list windows into the program: the openers the other
// network windows call, and the consumer of session messages while the
// local-network list is the route.
#pragma once

void GameListsInstall();
