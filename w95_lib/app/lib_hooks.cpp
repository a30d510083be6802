/*
 * Holds the live table of hooks that the library calls through, together with the do-nothing table
 * it starts as and can be reset to.
 */
#include "w95_lib/app/lib_hooks.h"

namespace {
void Nothing() {}
void NoFatalReport(int) {}
void NoConsumer(NetPlayState*, const uint8_t*, uint32_t, uint32_t, uint32_t) {}

// Every entry is filled, so no default hook is a null pointer.
constexpr LibHooks kDefaults{
    .ScreenSetupForMode = Nothing,
    .ClickContextPush = Nothing,
    .ClickContextPop = Nothing,
    .ClickContextReset = Nothing,
    .MusicTick = Nothing,
    .FatalArchiveReport = NoFatalReport,
    .NetDirectPlayDispatch = NoConsumer,
    .RoomReceive = NoConsumer,
    .IpxGameReceive = NoConsumer,
};
}  // namespace

LibHooks gLibHooks = kDefaults;

void LibHooksReset() { gLibHooks = kDefaults; }

const LibHooks& LibHooksDefaults() { return kDefaults; }
