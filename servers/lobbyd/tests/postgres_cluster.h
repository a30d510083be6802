// A throwaway PostgreSQL cluster for one test program: made in a short
// temporary folder (its socket path must stay under 108 bytes), started
// without TCP, stopped and removed at the end, also after a failure. Run as
// root (as CI runs), the folder goes to the package's `postgres` user and the
// server programs run as that user, since initdb refuses root.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "servers/lobbyd/lobby_store.h"

class PostgresCluster {
 public:
  // Starts the cluster; `skipReason` says why not when it cannot.
  static PostgresCluster* Shared(std::string* skipReason);
  ~PostgresCluster();
  // The connection string of a new, empty database.
  std::string NewDatabase();

 private:
  PostgresCluster() = default;
  bool Start(std::string* why);
  std::optional<std::string> Run(const std::string& program, const std::vector<std::string>& arguments);

  std::filesystem::path bin_, folder_;
  bool asPostgres_ = false, started_ = false;
  int databases_ = 0;
};

// A store on `backend`: "sqlite" in the file `sqlitePath` (":memory:" for
// none), or "postgres" in a new database of the shared cluster. Nothing, with
// `skip` saying why, when the cluster cannot run; nothing, with `error`, when
// the store does not open.
std::unique_ptr<LobbyStore> LobbyOpenTestStore(const std::string& backend, const std::string& sqlitePath,
                                               std::string* skip, std::string* error);
