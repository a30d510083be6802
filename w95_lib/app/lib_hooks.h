// The engine library's calls into the program that links it. The library never
// includes a game header: where it must call the game (mode set-up, the
// pointer-context ring, menu music, the fatal archive report, the network
// routes), it calls through this table. Each program fills in what it has at
// start-up; every entry has a do-nothing default, so tools and tests link the
// library alone.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct NetPlayState;

// A consumer of DirectPlay messages on the receive thread: (state, message bytes,
// size, sender id, receiver id). Sender 0 is a system message.
using NetRouteConsumer = void (*)(NetPlayState* state, const uint8_t* message, uint32_t size, uint32_t from,
                                  uint32_t to);

struct LibHooks {
  // End of every display mode set, before the display is marked ready.
  void (*ScreenSetupForMode)();
  // Pointer contexts: pushed by the input hook after every mouse-button message
  // (window thread), popped for each mouse event taken (game thread), emptied on reset.
  void (*ClickContextPush)();
  void (*ClickContextPop)();
  void (*ClickContextReset)();
  // Start of every UI page tracking step.
  void (*MusicTick)();
  // A loader's fatal path: report the archive and member of the global reader.
  // `captionLine` is a text-table line for the box caption, or -1 to keep it.
  void (*FatalArchiveReport)(int captionLine);
  // Consumers of DirectPlay messages by route: 1 the in-game transport,
  // 6 the game room, 7 the local-network game list.
  NetRouteConsumer NetDirectPlayDispatch;
  NetRouteConsumer RoomReceive;
  NetRouteConsumer IpxGameReceive;
};
// The do-nothing defaults.
const LibHooks& LibHooksDefaults();
TABLE_ENTRIES_DEFAULTS(LibHooks, LibHooksDefaults(), ScreenSetupForMode, ClickContextPush, ClickContextPop, ClickContextReset, MusicTick, FatalArchiveReport, NetDirectPlayDispatch, RoomReceive, IpxGameReceive)

extern LibHooks gLibHooks;

// Puts every entry back to its do-nothing default (start-up and tests).
void LibHooksReset();
