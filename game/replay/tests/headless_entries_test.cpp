// The headless programs (fen_matchrun, fen_replayrun, fen_netpeer) install
// the loader's hooks and the session's calls through the same two steps; of
// the tables of the command transport and its later parts, which every
// command they execute reaches, every entry is set but those in the list,
// each with its reason.
#include <gtest/gtest.h>

#include "game/commands/transport/transport_game.h"
#include "game/commands/transport_calls.h"
#include "game/replay/headless_game.h"
#include "testsupport/unset_entries.h"

namespace {

const std::map<std::string, std::string> kHeadlessUnset = {
    {"gCommandTransport.connectionClear", "no window, no room records: a lost player's connection is the room's"},
    {"gTransportLater.waitingPageOpen", "the waiting page is a window of the game's; the headless programs wait unseen"},
    {"gTransportLater.waitingPageClose", "goes with waitingPageOpen"},
    {"gTransportLater.textLine", "fen_netpeer's chat fills it when it plays; the others show no message lines"},
};

TEST(HeadlessInstall, EveryEntryIsSet) {
  ReplayHeadlessLoader();
  ReplayHeadlessCalls(true);
  const std::vector<testsupport::NamedTable> tables = {NAMED_TABLE(gCommandTransport), NAMED_TABLE(gTransportLater)};
  for (const std::string& problem : testsupport::EntryProblems(tables, kHeadlessUnset)) ADD_FAILURE() << problem;
}

}  // namespace
