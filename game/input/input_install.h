// Plugs the game's input into the engine library's pointer-context calls,
// the game loop's input step and the chat, message-line and bookmark calls of
// the session and the renderer; and fills the input's call tables with what
// the game has built.
#pragma once

void GameInputInstall();
