// The calls of the network windows that this module answers: the login's New
// Account opens the account window, the Connect window loads the icon table,
// the login keeps its guild marks in it, and the list windows draw from it.
// The program calls it once at start-up, after the network windows' own
// calls are filled.
#pragma once

void CommunityNetCallsInstall();
