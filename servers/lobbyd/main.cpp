// lobbyd: serves the lobby, the address service and update downloads until
// SIGTERM or SIGINT.
#include <asio.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_hash_processes.h"
#include "servers/lobbyd/lobby_mesh.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/lobby_server.h"
#include "servers/lobbyd/lobby_store.h"

namespace {

// Printed to stdout for --help and to stderr after an unknown argument. The setting names are a
// hand-kept list, separate from the loader that reads them.
const char kUsage[] =
    "usage: lobbyd [--config FILE]\n"
    "Serves the game's lobby (TCP), address service (UDP) and update downloads (TCP).\n"
    "  --config FILE  settings, one \"key = value\" a line: bind, lobby_port, address_port,\n"
    "                 update_port, store (sqlite:PATH or postgresql:CONNINFO), notice,\n"
    "                 account_text, password_notice, game_version, update_address,\n"
    "                 update_file, catalogue, rank_site, connections_per_address,\n"
    "                 connections_total, updates_per_address, updates_total, login_seconds,\n"
    "                 silent_seconds, update_stage_seconds, game_result_seconds,\n"
    "                 game_draw_seconds, lobbies_total, lobbies_per_account,\n"
    "                 lobby_empty_seconds, output_limit, hash_ops, hash_memory, hash_threads,\n"
    "                 checks_per_address, requests_per_second, chat_per_second\n"
    "                 (checks_per_address: password checks one address may have waiting\n"
    "                 or running at once, default 2; one account never has more than one)\n"
    "                 (silent_seconds: the time a lobby connection that has sent nothing\n"
    "                 is given, default 15; login_seconds then runs from its first bytes)\n"
    "                 (output_limit: bytes waiting to go to one connection, default 8 MiB;\n"
    "                 a connection past it has stopped reading and is dropped)\n"
    "                 (catalogue: the units and items on offer, required: a new account\n"
    "                 starts with an avatar of a unit it names; items on offer need\n"
    "                 the game's item table named by an \"items FILE\" line; the content\n"
    "                 set ships one\n"
    "                 as lobby_catalogue.txt; notice, account_text and password_notice\n"
    "                 are UTF-8 and go to the game in its code page)\n"
    "  --help         this text\n"
    "SIGTERM or SIGINT: stop accepting, tell logged-in players, close, exit 0.\n";

// Also handed to LobbyServer as its log sink, so callers pass a bare line without the prefix or a
// line end.
void Log(const std::string& line) { std::cerr << "lobbyd: " << line << "\n"; }

}  // namespace

// Exit codes tell the failures apart: 2 for bad arguments, settings or catalogue, 1 when
// libsodium, the store, the mesh or the server cannot start, 0 after an orderly stop. The settings
// come first because the later steps take their file names and addresses from them.
int main(int argc, char** argv) {
  // A password worker started by a server: see LobbyHashProcesses.
  if (argc == 3 && !std::strcmp(argv[1], "--hash-worker")) return LobbyHashWorkerMain(std::atoi(argv[2]));
  std::string configPath;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // A trailing --config without a file name fails this test and is reported as an unknown
    // argument. When it is given twice, the last file wins: "--config a --config b" loads only b.
    if (!std::strcmp(argv[i], "--config") && i + 1 < argc) {
      configPath = argv[++i];
      continue;
    }
    std::fprintf(stderr, "lobbyd: unknown argument \"%s\"\n%s", argv[i], kUsage);
    return 2;
  }
  LobbyConfig config;
  std::string error;
  // Without --config the defaults built into LobbyConfig stand.
  if (!configPath.empty()) {
    auto loaded = LobbyConfigLoad(configPath, &error);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    config = *loaded;
  }
  // The password workers are this program, started afresh in worker mode.
  std::error_code self;
  // The error_code overload does not throw. On failure it returns an empty path, which leaves
  // hashWorkerProgram empty, and startup goes on.
  config.hashWorkerProgram = std::filesystem::read_symlink("/proc/self/exe", self).string();
  if (self) Log("cannot find this program (" + self.message() + "); password work runs on threads");
  auto catalogue = LobbyCatalogueLoad(config.catalogue, &error);
  if (!catalogue) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Without units on offer every account creation would be refused.
  if (catalogue->units.empty()) {
    // Names the most specific culprit known: the catalogue file if one was set, else the settings
    // file, else the absence of --config.
    std::fprintf(stderr, "lobbyd: %s: no units on offer (\"catalogue = FILE\" in the --config file, with "
                 "\"unit\" or \"unitrecord\" lines): new accounts cannot be made\n",
                 config.catalogue.empty() ? (configPath.empty() ? "no --config" : configPath.c_str())
                                          : config.catalogue.c_str());
    return 2;
  }
  if (!LobbyPasswordsInit()) {
    Log("libsodium cannot start");
    return 1;
  }
  const std::string postgres = "postgresql:";
  // rfind with position 0 can match only at the start, so this is a prefix test. Every other value
  // is taken as "sqlite:" plus a path: "sqlite:/tmp/x.db" loses its first 7 characters and opens
  // /tmp/x.db.
  bool shared = config.store.rfind(postgres, 0) == 0;
  auto store = shared ? LobbyOpenPostgresStore(config.store.substr(postgres.size()), &error)
                      : LobbyOpenSqliteStore(config.store.substr(std::strlen("sqlite:")), &error);
  if (!store) {
    Log(error);
    return 1;
  }
  // On PostgreSQL this process joins the others serving from the same database.
  std::unique_ptr<LobbyMesh> mesh;
  // The assignment runs only when the store is shared. With SQLite, mesh stays null and the server
  // is given a null pointer.
  if (shared && !(mesh = LobbyOpenPostgresMesh(config.store.substr(postgres.size()), &error))) {
    Log(error);
    return 1;
  }
  asio::io_context io;
  // The server is handed the store, catalogue and mesh without owning them. They are declared
  // earlier and so are destroyed after it; keep that order.
  LobbyServer server(io, config, *store, *catalogue, Log, mesh.get());
  if (!server.Start(&error)) {
    Log(error);
    return 1;
  }
  Log("serving lobby on " + std::to_string(server.LobbyPort()) + ", address service on " +
      std::to_string(server.AddressPort()) + ", updates on " + std::to_string(server.UpdatePort()));
  // Before this set exists, either signal has its default effect and ends the process at once.
  asio::signal_set signals(io, SIGTERM, SIGINT);
  // The handler is run by io.run() as ordinary code, not in signal context, so it may log and call
  // into the server. The wait is not renewed: a second signal during shutdown is caught by the set
  // but does nothing.
  signals.async_wait([&](const asio::error_code& ec, int) {
    // An error here means the wait was cancelled, not that a signal came.
    if (ec) return;
    Log("stopping");
    server.Stop("The server is shutting down.");
  });
  // The pending signal wait counts as work, so this cannot run dry before a signal arrives.
  // Afterwards it returns once the server has no operations left on io.
  io.run();
  server.Join();
  Log("stopped");
  return 0;
}
