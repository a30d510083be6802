// After a game: the settlement of a decided network game, the result of a
// network game that ends, and the clean-up after every game.
#pragma once

// A decided network game is a win only when some player left after tick
// 1800; otherwise a win becomes a draw.
void MultiplayerSettlement();
// The result of a network game that ends: reported to the lobby and shown.
void MultiplayerEndResult();
// After every game that ends through the loop's result or quit paths.
void GameEndCleanUp();
