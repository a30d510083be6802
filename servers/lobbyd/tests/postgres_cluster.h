// A throwaway PostgreSQL cluster for one test program: made in a short
// temporary folder (its socket path must stay under 108 bytes), started
// without TCP, stopped and removed at the end, also after a failure. Run as
// root (as CI runs), the folder goes to the package's `postgres` user and the
// server programs run as that user, since initdb refuses root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
