/*
 * Gives store tests a throwaway PostgreSQL server, started at the first request and shared by the
 * whole process. LobbyOpenTestStore picks the backend and, for postgres, makes a new database in
 * the shared cluster for each store, so tests do not see each other's rows. Data, log and socket
 * live in one temporary folder, which the destructor removes after stopping the server. When the
 * cluster cannot start, the reason comes back as skip text.
 */
#include "servers/lobbyd/tests/postgres_cluster.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "testsupport/run_program.h"

namespace {

std::unique_ptr<PostgresCluster> gCluster;
std::string gSkip;

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

PostgresCluster* PostgresCluster::Shared(std::string* skipReason) {
  // A failed start is not tried again: later calls return null with the same reason.
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::unique_ptr<PostgresCluster> c(new PostgresCluster());
    if (c->Start(&gSkip)) {
      gCluster = std::move(c);
      std::atexit([] { gCluster.reset(); });
    }
  }
  *skipReason = gSkip;
  return gCluster.get();
}

std::optional<std::string> PostgresCluster::Run(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  std::filesystem::path path = bin_ / program;
  if (asPostgres_) {
    // The "--" ends runuser's own options, so flags such as -D reach the PostgreSQL program.
    args.insert(args.begin(), {"-u", "postgres", "--", path.string()});
    path = "/usr/sbin/runuser";
  }
  testsupport::ProgramRun run = testsupport::RunProgram(path, args, folder_);
  if (run.status != 0) return std::nullopt;
  return run.out;
}

bool PostgresCluster::Start(std::string* why) {
  testsupport::ProgramRun config = testsupport::RunProgram("/usr/bin/pg_config", {"--bindir"}, "/");
  if (config.status != 0) return *why = "no PostgreSQL server programs (pg_config missing)", false;
  bin_ = Trim(config.out);
  if (!std::filesystem::exists(bin_ / "initdb") || !std::filesystem::exists(bin_ / "pg_ctl"))
    return *why = "no initdb or pg_ctl in " + bin_.string(), false;
  char folder[] = "/tmp/lobbypgXXXXXX";
  if (!mkdtemp(folder)) return *why = "no temporary folder", false;
  folder_ = folder;
  // PostgreSQL's server programs refuse to run as root. mkdtemp's folder is open to its owner
  // alone, so it must change hands before initdb writes there.
  if (geteuid() == 0) {
    passwd* pg = getpwnam("postgres");
    if (!pg) return *why = "running as root and no postgres user to run the server", false;
    if (chown(folder, pg->pw_uid, pg->pw_gid) != 0) return *why = "cannot give the folder to postgres", false;
    asPostgres_ = true;
  }
  std::string data = (folder_ / "data").string();
  // The cluster lives for one test program and is removed after it: nothing
  // in it needs to reach the disk, so neither initdb nor the server waits
  // for writes to land.
  if (!Run("initdb", {"--no-sync", "-A", "trust", "-U", "postgres", "-D", data})) return *why = "initdb failed", false;
  // Set before the start, so the destructor also stops a server whose pg_ctl start reported
  // failure.
  started_ = true;
  // -w waits until the server takes connections. With no TCP address and the socket in its own
  // folder, clusters running side by side do not clash over a port.
  if (!Run("pg_ctl", {"-w", "-D", data, "-l", (folder_ / "log").string(), "-o",
                      "-k " + folder_.string() +
                          " -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off",
                      "start"}))
    return *why = "pg_ctl start failed", false;
  return true;
}

PostgresCluster::~PostgresCluster() {
  // An immediate stop skips the shutdown checkpoint, which would be wasted on data about to be
  // deleted.
  if (started_) Run("pg_ctl", {"-D", (folder_ / "data").string(), "-m", "immediate", "stop"});
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::string PostgresCluster::NewDatabase() {
  std::string name = "lobby" + std::to_string(++databases_);
  Run("createdb", {"-h", folder_.string(), "-U", "postgres", name});
  // A host that is a folder path makes the client connect through the Unix socket there.
  return "host=" + folder_.string() + " user=postgres dbname=" + name;
}

std::unique_ptr<LobbyStore> LobbyOpenTestStore(const std::string& backend, const std::string& sqlitePath,
                                               std::string* skip, std::string* error) {
  if (backend != "postgres") return LobbyOpenSqliteStore(sqlitePath, error);
  PostgresCluster* cluster = PostgresCluster::Shared(skip);
  return cluster ? LobbyOpenPostgresStore(cluster->NewDatabase(), error) : nullptr;
}
