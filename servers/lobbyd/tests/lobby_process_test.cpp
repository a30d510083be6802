// The lobbyd program itself, killed with SIGKILL or stopped with SIGTERM in
// the middle of a session, on each store: every account whose creation was
// answered, and every memo followed by an answered request, is there when the
// store is opened again; SIGTERM ends the program with status 0.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"
#include "servers/lobbyd/tests/postgres_cluster.h"
#include "testsupport/loopback.h"
#include "testsupport/temp_game_dir.h"

namespace {

uint32_t Word(const std::string& s, size_t at) { return plat::ReadLE<uint32_t>(s.data() + at); }

// One reply as the game cuts it (this walk meets no chat line).
std::optional<std::string> ReadReply(testsupport::Socket& s) {
  auto head = s.ReceiveExactly(13);
  if (!head || Word(*head, 0) == 0 || Word(*head, 8) < 13) return std::nullopt;
  std::string p = *head;
  if (Word(p, 8) > 13) {
    auto rest = s.ReceiveExactly(Word(p, 8) - 13);
    if (!rest) return std::nullopt;
    p += *rest;
  }
  return p;
}

// Reads replies until one of `type` has come.
std::optional<std::string> ReadUntil(testsupport::Socket& s, uint32_t type) {
  for (;;) {
    std::optional<std::string> p = ReadReply(s);
    if (!p || Word(*p, 4) == type) return p;
  }
}

class LobbyProcessTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LobbyPasswordsInit());
    if (GetParam() == "postgres") {
      std::string skip;
      PostgresCluster* cluster = PostgresCluster::Shared(&skip);
      if (!cluster) GTEST_SKIP() << skip;
      conninfo_ = cluster->NewDatabase();
      store_ = "postgresql:" + conninfo_;
    } else {
      store_ = "sqlite:" + (dir_ / "lobby.sqlite").string();
    }
  }
  void TearDown() override {
    if (pid_ > 0) Stop(SIGKILL);
  }

  // Starts lobbyd on free ports; the lobby port, read from its log.
  uint16_t Start() {
    std::ostringstream config;
    config << "bind = 127.0.0.1\nlobby_port = 0\naddress_port = 0\nupdate_port = 0\nstore = " << store_
           << "\nhash_ops = " << crypto_pwhash_OPSLIMIT_MIN << "\nhash_memory = " << crypto_pwhash_MEMLIMIT_MIN
           << "\nrequests_per_second = 100000\nchat_per_second = 100000\ncatalogue = " << (dir_ / "offers.txt").string() << "\n";
    dir_.Write("lobbyd.conf", config.str());
    dir_.Write("offers.txt", "unit 3 100 50 10 7 4\n");   // the avatar the login stream chooses
    std::string log = (dir_ / "lobbyd.log").string();
    std::remove(log.c_str());
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 2);
      std::string configPath = (dir_ / "lobbyd.conf").string();
      execl(LOBBYD_PROGRAM, LOBBYD_PROGRAM, "--config", configPath.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string mark = "serving lobby on ";
    for (int tries = 0; tries < 400; ++tries) {
      std::string text = Log();
      size_t at = text.find(mark);
      if (at != std::string::npos && text.find(',', at) != std::string::npos)
        return static_cast<uint16_t>(std::stoi(text.substr(at + mark.size())));
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "lobbyd did not start";
    return 0;
  }
  // The exit status, or 128 + the signal that ended it.
  int Stop(int signal) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Log() {
    std::ifstream in(dir_ / "lobbyd.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::unique_ptr<LobbyStore> Reopen() {
    std::string error;
    auto store = GetParam() == "postgres" ? LobbyOpenPostgresStore(conninfo_, &error)
                                          : LobbyOpenSqliteStore((dir_ / "lobby.sqlite").string(), &error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  testsupport::TempGameDir dir_;
  std::string store_, conninfo_;
  pid_t pid_ = -1;
};

TEST_P(LobbyProcessTest, AnsweredWorkSurvivesKillAndStop) {
  struct Case {
    int signal;
    const char* id;
  } cases[] = {{SIGKILL, "killed"}, {SIGTERM, "stopped"}};
  for (const Case& k : cases) {
    uint16_t port = Start();
    ASSERT_NE(port, 0);
    std::optional<testsupport::Socket> s = testsupport::ConnectLoopback(port);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->SendAll(LobbyLoginStream(k.id)));
    std::optional<std::string> result = ReadUntil(*s, kLobbyAccountResult);
    ASSERT_TRUE(result) << k.id;
    ASSERT_EQ(Word(*result, 13), 0u) << k.id;
    LobbyMemoSendRequest memo{};
    plat::SetFieldText(memo.recipient, k.id);
    plat::SetFieldText(memo.text, "kept");
    ASSERT_TRUE(s->SendAll(LobbyPacketBytes(memo, kLobbyMemoSend) + LobbyBuildEmpty(kLobbyFriends)));
    ASSERT_TRUE(ReadUntil(*s, kLobbyFriendsReply)) << k.id;
    int status = Stop(k.signal);
    if (k.signal == SIGTERM) EXPECT_EQ(status, 0) << Log();
    std::unique_ptr<LobbyStore> store = Reopen();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->FindAccount(k.id)) << k.id;
    EXPECT_EQ(store->Memos(k.id).size(), 1u) << k.id << "; lobbyd's log:\n" << Log();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyProcessTest, ::testing::Values("sqlite", "postgres"));

}  // namespace
