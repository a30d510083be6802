// lobbyd's three roles over loopback sockets.
#include "servers/lobbyd/lobby_server.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <mutex>
#include <thread>

#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_update.h"
#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/lobby_store.h"
#include "servers/lobbyd/tests/lobby_client_reads.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"
#include "testsupport/loopback.h"
#include "testsupport/temp_game_dir.h"

namespace {

using testsupport::Socket;

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
uint32_t Word(const std::string& s, size_t at) { return plat::ReadLE<uint32_t>(s.data() + at); }

class LobbyServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LobbyPasswordsInit());
    file_.resize(40000);
    for (size_t i = 0; i < file_.size(); ++i) file_[i] = static_cast<char>(i * 7);
    dir_.Write("update.bin", file_);
    config_.updateFile = (dir_ / "update.bin").string();
    std::string error;
    store_ = LobbyOpenSqliteStore(":memory:", &error);
    server_ = std::make_unique<LobbyServer>(io_, config_, *store_, catalogue_, [this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      log_.push_back(line);
    });
    ASSERT_TRUE(server_->Start(&error)) << error;
    thread_ = std::thread([this] { io_.run(); });
  }
  void TearDown() override {
    asio::post(io_, [this] { server_->Stop("bye"); });
    thread_.join();
    server_->Join();
  }

  // One packet as the game cuts it from the stream.
  static std::optional<std::string> ReadPacket(Socket& s, int patienceMs = 5000) { return LobbyReadPacket(s, patienceMs); }

  // A client that made account `id` and stands in the lobby.
  Socket LoggedIn(const std::string& id) {
    auto s = testsupport::ConnectLoopback(server_->LobbyPort());
    EXPECT_TRUE(s);
    // Each request leaves at once; those behind the account wait for its hash.
    s->SendAll(LobbyLoginStream(id));
    EXPECT_EQ(Word(*ReadPacket(*s), 4), kLobbyNotice);
    EXPECT_EQ(Word(*ReadPacket(*s), 4), kLobbyGuildMarkList);
    EXPECT_EQ(Word(*ReadPacket(*s), 4), kLobbyUpdateCheck);
    EXPECT_EQ(Word(*ReadPacket(*s), 4), kLobbyAvatarRecord);
    EXPECT_EQ(Word(*ReadPacket(*s), 4), kLobbyAccountResult);
    EXPECT_EQ(Word(*ReadPacket(*s), 4), kLobbyUserListWalk);
    return std::move(*s);
  }

  // After the begin packet: acknowledges each chunk until the end packet;
  // the bytes, or nothing when a packet is missing or too long.
  static std::optional<std::string> DownloadRest(Socket& s) {
    std::string got;
    for (;;) {
      if (!s.SendAll(LobbyUpdateAckPacket(static_cast<uint32_t>(got.size())))) return std::nullopt;
      auto head = s.ReceiveExactly(12);
      if (!head || Word(*head, 0) > kLobbyPacketMax) return std::nullopt;
      const int32_t n = static_cast<int32_t>(Word(*head, 8));
      if (n < 0) return got;
      auto data = s.ReceiveExactly(n);
      if (!data) return std::nullopt;
      got += *data;
    }
  }

  // Waits (up to five seconds) for a log line that holds `part`.
  bool Logged(const std::string& part) {
    for (int tries = 0; tries < 500; ++tries) {
      {
        std::lock_guard lock(logMutex_);
        for (const std::string& line : log_)
          if (line.find(part) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  asio::io_context io_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
  testsupport::TempGameDir dir_;
  std::string file_;
  LobbyConfig config_ = LobbyQuickConfig();
  LobbyCatalogue catalogue_ = LobbyTestCatalogue();
  std::unique_ptr<LobbyStore> store_;
  std::unique_ptr<LobbyServer> server_;
  std::thread thread_;
};

TEST_F(LobbyServerTest, AddressServiceAnswersWellFormedQueriesToTheirSource) {
  testsupport::UdpEndpoint udp;
  ASSERT_TRUE(udp.SendTo(server_->AddressPort(), LobbyAddressDatagram(LobbyAddressMake(0x0A000001, 1))));
  auto answer = udp.Receive();
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->size(), 28u);
  auto seen = LobbyReadAddressDatagram(Bytes(*answer), true);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->address[0], 127);
  EXPECT_EQ(seen->address[3], 1);
  EXPECT_EQ(LobbyAddressPort(*seen), udp.port());
  ASSERT_TRUE(udp.SendTo(server_->AddressPort(), LobbyAddressDatagram({}) + "x"));
  EXPECT_FALSE(udp.Receive(300));
}

TEST_F(LobbyServerTest, UpdateDownloadPacedByAcknowledgementsAndNeverClosedFirst) {
  auto s = testsupport::ConnectLoopback(server_->UpdatePort());
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->SendAll(LobbyUpdateRequest()));
  auto begin = s->ReceiveExactly(12);
  ASSERT_TRUE(begin);
  EXPECT_EQ(*begin, LobbyUpdateBeginPacket(40000));
  EXPECT_EQ(DownloadRest(*s), file_);
  // The server waits for the game to close.
  EXPECT_FALSE(s->ReceiveExactly(1, 300));
  auto again = testsupport::ConnectLoopback(server_->UpdatePort());
  ASSERT_TRUE(again->SendAll(LobbyUpdateRequest()));
  again->ReceiveExactly(12);
  ASSERT_TRUE(again->SendAll(LobbyUpdateAckPacket(5)));   // a wrong count
  EXPECT_FALSE(again->ReceiveExactly(1, 2000));
}

// An accept that finds no descriptor free leaves the connection waiting; the
// server takes it once descriptors are free again and goes on listening.
TEST_F(LobbyServerTest, AcceptWithoutDescriptorsIsTriedAgain) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Room for the client's socket alone: the server's accept then fails.
  int lowest = dup(0);
  ASSERT_GE(lowest, 0);
  close(lowest);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest) + 1;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::optional<Socket> s = testsupport::ConnectLoopback(server_->LobbyPort());
  bool refused = Logged("accept: ");
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_TRUE(s);
  EXPECT_TRUE(refused);
  s->SendAll(LobbyLoginStream("alpha"));
  std::optional<std::string> first = ReadPacket(*s);
  ASSERT_TRUE(first);
  EXPECT_EQ(Word(*first, 4), kLobbyNotice);
}

TEST_F(LobbyServerTest, LoginAndChatOverTcpThenShutdownNotice) {
  Socket a = LoggedIn("alpha");
  Socket b = LoggedIn("bravo");
  EXPECT_EQ(Word(*ReadPacket(a), 4), kLobbyUserEntered);
  b.SendAll(LobbyBuildChatRequest({{}, "bravo> ", {}, "hi all"}));
  auto line = ReadPacket(a);
  ASSERT_TRUE(line);
  EXPECT_EQ(LobbyReadChatLine(Bytes(*line))->text, "hi all");

  asio::post(io_, [this] { server_->Stop("going down"); });
  line = ReadPacket(a);
  ASSERT_TRUE(line);
  EXPECT_EQ(LobbyReadChatLine(Bytes(*line))->text, "going down");
  EXPECT_FALSE(a.ReceiveExactly(1, 2000));
}

class LobbyServerCrowdTest : public LobbyServerTest, public ::testing::WithParamInterface<int> {
 protected:
  LobbyServerCrowdTest() { config_.connectionsPerAddress = GetParam() + 2; }
};

// A member that reads nothing for a while fills its socket: the lines sent to
// it meanwhile wait in the server and arrive whole and in order once it reads.
// With a crowd of members that read nothing at all, each line goes to many
// connections at once, and their writes leave on the server's writing thread.
TEST_P(LobbyServerCrowdTest, LinesToAFullSocketWaitAndArriveInOrder) {
  std::vector<Socket> crowd;
  for (int i = 0; i < GetParam(); ++i) crowd.push_back(LoggedIn("crowd" + std::to_string(i)));
  Socket a = LoggedIn("alpha");
  // A small fixed window, so that the kernel holds at most its send buffer's
  // few megabytes of what follows.
  int window = 65536;
  ASSERT_EQ(setsockopt(a.fd(), SOL_SOCKET, SO_RCVBUF, &window, sizeof window), 0);
  Socket b = LoggedIn("bravo");
  EXPECT_EQ(Word(*ReadPacket(a), 4), kLobbyUserEntered);
  const std::string filler(200, '.');
  constexpr int kLines = 20000;   // about 4.6 MB to alpha, below the output bound
  std::string lines;
  for (int i = 0; i < kLines; ++i) lines += LobbyBuildChatRequest({{}, "bravo> ", {}, std::to_string(i) + filler});
  ASSERT_TRUE(b.SendAll(lines));
  for (int i = 0; i < kLines; ++i) {
    std::optional<std::string> line = ReadPacket(a);
    ASSERT_TRUE(line) << "line " << i << " missing";
    ASSERT_EQ(LobbyReadChatLine(Bytes(*line))->text, std::to_string(i) + filler);
  }
}
// A line pushed to a member leaves at the end of the turn that made it,
// before the speaker's reply of that turn: it waits neither for the member's
// own requests nor for the server to fall quiet. With a crowd the turn's
// writes leave on the writing threads, in the order the hub made them.
TEST_P(LobbyServerCrowdTest, APushLeavesAtTheEndOfItsTurn) {
  std::vector<Socket> crowd;
  for (int i = 0; i < GetParam(); ++i) crowd.push_back(LoggedIn("crowd" + std::to_string(i)));
  Socket a = LoggedIn("alpha");
  Socket b = LoggedIn("bravo");
  EXPECT_EQ(Word(*ReadPacket(a), 4), kLobbyUserEntered);
  for (int round = 0; round < 3; ++round) {
    const std::string text = "line " + std::to_string(round);
    ASSERT_TRUE(a.SendAll(LobbyBuildChatRequest({{}, "alpha> ", {}, text}) + LobbyBuildValue(kLobbyUserNext, 0)));
    auto reply = ReadPacket(a);
    ASSERT_TRUE(reply) << "round " << round << ": no reply to the speaker";
    EXPECT_EQ(Word(*reply, 4), kLobbyUserEntry);
    // Already there: no wait.
    auto line = ReadPacket(b, 0);
    ASSERT_TRUE(line) << "round " << round << ": the line had not left with the turn's reply";
    EXPECT_EQ(LobbyReadChatLine(Bytes(*line))->text, text);
  }
}
INSTANTIATE_TEST_SUITE_P(Members, LobbyServerCrowdTest, ::testing::Values(0, 24));

class LobbyServerLimitTest : public LobbyServerTest {
 protected:
  LobbyServerLimitTest() { config_.connectionsPerAddress = 2; }
};

uint16_t LocalPort(const Socket& s) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  getsockname(s.fd(), reinterpret_cast<sockaddr*>(&a), &n);
  return ntohs(a.sin_port);
}

// Connections are counted per address, and a closed one frees its place; the
// log names a refused address alone and a connection by its address and port.
TEST_F(LobbyServerLimitTest, ConnectionsCountedPerAddressAndNamedInTheLog) {
  std::optional<Socket> a = testsupport::ConnectLoopback(server_->LobbyPort());
  std::optional<Socket> b = testsupport::ConnectLoopback(server_->LobbyPort());
  std::optional<Socket> c = testsupport::ConnectLoopback(server_->LobbyPort());
  ASSERT_TRUE(a && b && c);
  EXPECT_FALSE(c->ReceiveExactly(1));   // closed at once
  EXPECT_TRUE(Logged("127.0.0.1: too many connections from this address; refused"));

  a->SendAll(LobbyBuildEmpty(kLobbyEnter));
  EXPECT_FALSE(a->ReceiveExactly(1));
  EXPECT_TRUE(Logged("127.0.0.1:" + std::to_string(LocalPort(*a)) + ": offset 0: "));

  std::optional<Socket> d = testsupport::ConnectLoopback(server_->LobbyPort());
  ASSERT_TRUE(d);
  d->SendAll(LobbyLoginStream("delta"));
  std::optional<std::string> first = ReadPacket(*d);
  ASSERT_TRUE(first);
  EXPECT_EQ(Word(*first, 4), kLobbyNotice);
}

class LobbyServerFloodTest : public LobbyServerTest {
 protected:
  LobbyServerFloodTest() {
    config_.connectionsPerAddress = 2;
    config_.connectionsTotal = 16;
    config_.updatesPerAddress = 2;
    config_.updatesTotal = 12;
    config_.loginSeconds = 1;
    config_.silentSeconds = 1;
    config_.updateStageSeconds = 1;
  }
  // A connection to `port` from the loopback address `source`, begun
  // without waiting.
 public:
  static Socket ConnectFrom(uint32_t source, uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(source);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    return Socket(fd);
  }
  // Whether the server has closed the socket, waiting up to `ms`.
  static bool ClosedByServer(const Socket& s, int ms) {
    pollfd p{s.fd(), POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return false;
    char byte;
    return recv(s.fd(), &byte, 1, MSG_DONTWAIT) <= 0;
  }
};

// Silent connections from a few addresses flood both ports. Each port holds
// no more than its share from each address and its total, the silent ones are
// closed when their time is up, and meanwhile a normal client from another
// address logs in and downloads the update.
// The silent crowd lives in child processes, each with descriptors of its
// own: it connects, says it is ready, and once asked reports how many of its
// connections the server has not closed within a few seconds.
struct SilentCrowd {
  pid_t pid = -1;
  int ready = -1, ask = -1;
  SilentCrowd(int connects, int firstAddress, uint16_t lobbyPort, uint16_t updatePort) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(up[0]);
      close(down[1]);
      std::vector<int> fds;
      for (int i = 0; i < connects; ++i) {
        Socket s = LobbyServerFloodTest::ConnectFrom(0x7F000002 + (firstAddress + i) % 4, i % 2 ? updatePort : lobbyPort);
        fds.push_back(s.release());
      }
      char go = 1;
      (void)!write(up[1], &go, 1);
      (void)!read(down[0], &go, 1);
      int32_t open = 0;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      for (int fd : fds) {
        const int left = static_cast<int>(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count()));
        pollfd p{fd, POLLIN, 0};
        char byte;
        open += !(poll(&p, 1, left) == 1 && recv(fd, &byte, 1, MSG_DONTWAIT) <= 0);
      }
      (void)!write(up[1], &open, sizeof open);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    ready = up[0];
    ask = down[1];
  }
  bool Ready() {
    char go = 0;
    return pid > 0 && read(ready, &go, 1) == 1;
  }
  int32_t StillOpen() {
    char go = 1;
    int32_t open = -1;
    if (write(ask, &go, 1) != 1 || read(ready, &open, sizeof open) != sizeof open) return -1;
    waitpid(pid, nullptr, 0);
    close(ready);
    close(ask);
    return open;
  }
};

// LOBBYD_FLOOD_CONNECTS sets the number of silent connects for a measured run;
// CI runs a few hundred.
TEST_F(LobbyServerFloodTest, SilentConnectionsFromAFewAddressesLeaveRoomForANormalClient) {
  const char* wanted = std::getenv("LOBBYD_FLOOD_CONNECTS");
  const int connects = wanted ? std::atoi(wanted) : 400;
  constexpr int kPerCrowd = 10000;
  std::vector<std::unique_ptr<SilentCrowd>> crowds;
  for (int done = 0; done < connects; done += kPerCrowd)
    crowds.push_back(std::make_unique<SilentCrowd>(std::min(kPerCrowd, connects - done), done, server_->LobbyPort(),
                                                   server_->UpdatePort()));
  for (auto& crowd : crowds) ASSERT_TRUE(crowd->Ready());

  const auto begin = std::chrono::steady_clock::now();
  Socket member = LoggedIn("alpha");
  auto s = testsupport::ConnectLoopback(server_->UpdatePort());
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->SendAll(LobbyUpdateRequest()));
  ASSERT_EQ(s->ReceiveExactly(12), LobbyUpdateBeginPacket(static_cast<uint32_t>(file_.size())));
  EXPECT_EQ(DownloadRest(*s), file_);
  std::printf("%d silent connects: login and download in %.1f ms\n", connects,
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
  EXPECT_TRUE(Logged("127.0.0.2: too many connections from this address; refused"));
  EXPECT_TRUE(Logged("127.0.0.3: too many update connections from this address; refused"));

  // Every silent one is closed: refused at once or timed out.
  for (auto& crowd : crowds) EXPECT_EQ(crowd->StillOpen(), 0);
  EXPECT_TRUE(Logged(": nothing sent within 1 s; closed"));
  EXPECT_TRUE(Logged(": nothing heard in time; closing"));
  // The logged-in member stays past the login time.
  EXPECT_FALSE(ClosedByServer(member, 200));
}

class LobbyServerDeadlineTest : public LobbyServerFloodTest {
 protected:
  LobbyServerDeadlineTest() {
    config_.silentSeconds = 1;
    config_.loginSeconds = 600;
  }
};

// A connection that has sent nothing is closed after the short time; one
// that has spoken (a person filling in the new-account form, say) keeps the
// long one.
TEST_F(LobbyServerDeadlineTest, ASilentConnectionHasTheShortTimeAndOneThatSpokeTheLong) {
  auto spoken = testsupport::ConnectLoopback(server_->LobbyPort());
  auto silent = testsupport::ConnectLoopback(server_->LobbyPort());
  ASSERT_TRUE(spoken && silent);
  ASSERT_TRUE(spoken->SendAll(LobbyBuildCountry("Korea")));
  for (uint32_t type : {kLobbyNotice, kLobbyGuildMarkList}) {
    std::optional<std::string> packet = ReadPacket(*spoken);
    ASSERT_TRUE(packet);
    EXPECT_EQ(Word(*packet, 4), type);
  }
  EXPECT_TRUE(ClosedByServer(*silent, 30000));
  EXPECT_TRUE(Logged(": nothing sent within 1 s; closed"));
  // Well past the short time since both connected.
  EXPECT_FALSE(ClosedByServer(*spoken, 1000));
}

class LobbyServerCheckDeadlineTest : public LobbyServerTest {
 protected:
  LobbyServerCheckDeadlineTest() {
    // Time enough for the first wrong answers on a busy machine, and half
    // the delay those answers earn.
    config_.loginSeconds = 4;
    config_.checksPerAddress = 8;
  }
  // A connection that logs in as `id` with a wrong password.
  Socket Guess(const std::string& id) {
    auto s = testsupport::ConnectLoopback(server_->LobbyPort());
    EXPECT_TRUE(s);
    LobbyLoginRequest login{};
    plat::SetFieldText(login.id, id);
    plat::SetFieldText(login.password, "wrong");
    s->SendAll(LobbyBuildCountry("Korea") + LobbyBuildValue(kLobbyVersion, 0) + LobbyPacketBytes(login, kLobbyLogin));
    return std::move(*s);
  }
};

// Logins whose password checks wait past the login time, one out its
// address's delay and one queued behind it for the same account, are closed
// when the time is up, without an answer.
TEST_F(LobbyServerCheckDeadlineTest, ALoginWaitingForItsCheckIsClosedWhenTheTimeIsUp) {
  // Six wrong answers at once: this address's next check waits eight seconds.
  std::vector<Socket> guesses;
  for (int i = 0; i < 6; ++i) guesses.push_back(Guess("nobody" + std::to_string(i)));
  for (Socket& g : guesses) {
    std::optional<std::string> answer = LobbyReadUntil(g, kLobbyLoginResult);
    ASSERT_TRUE(answer);
    EXPECT_EQ(LobbyWordAt(*answer, 13), kLobbyLoginUnknownId);
  }
  Socket delayed = Guess("nobody");
  Socket queued = Guess("nobody");
  for (Socket* s : {&delayed, &queued}) EXPECT_FALSE(LobbyReadUntil(*s, kLobbyLoginResult, 30000));
  EXPECT_TRUE(Logged(": not logged in within 4 s; closed"));
}

class LobbyServerReserveTest : public LobbyServerFloodTest {
 protected:
  LobbyServerReserveTest() {
    config_.silentSeconds = config_.loginSeconds = config_.updateStageSeconds = 600;
  }
};

// Silent connections from many addresses new to the server fill each port
// up to three quarters of its total; the rest is kept for addresses that
// have logged in before, whose players still log in and download.
TEST_F(LobbyServerReserveTest, AddressesNewToTheServerLeaveAShareOfThePlacesToThoseSeenBefore) {
  Socket member = LoggedIn("alpha");   // from 127.0.0.1, which is known from now on
  std::vector<Socket> crowd;
  for (uint32_t address = 0; address < 10; ++address)
    for (int k = 0; k < 2; ++k) {
      crowd.push_back(ConnectFrom(0x7F000002 + address, server_->LobbyPort()));
      crowd.push_back(ConnectFrom(0x7F000002 + address, server_->UpdatePort()));
    }
  EXPECT_TRUE(Logged(": connections from addresses not logged in before at their limit of 12; refused"));
  EXPECT_TRUE(Logged(": update connections from addresses not logged in before at their limit of 9; refused"));

  auto again = testsupport::ConnectLoopback(server_->LobbyPort());
  ASSERT_TRUE(again);
  ASSERT_TRUE(again->SendAll(LobbyBuildCountry("Korea")));
  std::optional<std::string> notice = ReadPacket(*again);
  ASSERT_TRUE(notice);
  EXPECT_EQ(Word(*notice, 4), kLobbyNotice);

  auto s = testsupport::ConnectLoopback(server_->UpdatePort());
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->SendAll(LobbyUpdateRequest()));
  ASSERT_EQ(s->ReceiveExactly(12), LobbyUpdateBeginPacket(static_cast<uint32_t>(file_.size())));
  EXPECT_EQ(DownloadRest(*s), file_);
}

class LobbyServerOutputTest : public LobbyServerTest, public ::testing::WithParamInterface<int> {
 protected:
  LobbyServerOutputTest() {
    config_.outputLimit = 1 << 20;
    config_.connectionsPerAddress = GetParam() + 4;
  }
};

// A member that stops reading while chat flows is dropped once its waiting
// output passes the bound, named in the log; the others go on receiving every
// line in order, and the server takes new logins. With a crowd of members
// that read nothing at all, each line goes to many connections at once, and
// the crowd is dropped while writes to it are on the server's writing thread.
TEST_P(LobbyServerOutputTest, AMemberThatStopsReadingIsDroppedPastTheBound) {
  std::vector<Socket> crowd;
  int window = 65536;
  for (int i = 0; i < GetParam(); ++i) {
    crowd.push_back(LoggedIn("crowd" + std::to_string(i)));
    ASSERT_EQ(setsockopt(crowd.back().fd(), SOL_SOCKET, SO_RCVBUF, &window, sizeof window), 0);
  }
  Socket a = LoggedIn("alpha");
  ASSERT_EQ(setsockopt(a.fd(), SOL_SOCKET, SO_RCVBUF, &window, sizeof window), 0);
  Socket c = LoggedIn("charlie");
  Socket b = LoggedIn("bravo");
  EXPECT_EQ(Word(*ReadPacket(c), 4), kLobbyUserEntered);
  const std::string filler(200, '.');
  constexpr int kLines = 40000, kBatch = 1000;   // about 9 MB to each member, 220 KB a batch
  // A machine busy with other work may hold the relay up for seconds; a
  // missing or misplaced line fails all the same.
  constexpr auto kPatience = std::chrono::minutes(2);
  std::atomic<int> taken{0};
  std::atomic<bool> inOrder{true};
  bool toldAlphaLeft = false;
  std::thread reader([&] {
    for (int i = 0; i < kLines && inOrder;) {
      std::optional<std::string> packet = ReadPacket(c, std::chrono::milliseconds(kPatience).count());
      if (packet && Word(*packet, 0) != 0 && Word(*packet, 4) == kLobbyUserLeft) {
        toldAlphaLeft = true;
        continue;
      }
      std::optional<LobbyChatParts> line;
      if (packet) line = LobbyReadChatLine(Bytes(*packet));
      inOrder = line && line->text == std::to_string(i++) + filler;
      taken = i;
    }
  });
  // Each batch goes once the reading member has taken the one before: its
  // output stays far below the bound however slowly its thread gets turns,
  // while that of the member that reads nothing passes it.
  for (int first = 0; first < kLines && inOrder; first += kBatch) {
    std::string lines;
    for (int i = first; i < first + kBatch; ++i)
      lines += LobbyBuildChatRequest({{}, "bravo> ", {}, std::to_string(i) + filler});
    EXPECT_TRUE(b.SendAll(lines));
    for (auto until = std::chrono::steady_clock::now() + kPatience;
         taken < first + kBatch && inOrder && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  reader.join();
  EXPECT_TRUE(inOrder);
  EXPECT_TRUE(toldAlphaLeft);
  EXPECT_TRUE(Logged("127.0.0.1:" + std::to_string(LocalPort(a)) + ": more than 1048576 bytes waiting to be sent; dropped"));
  for (Socket& member : crowd)
    EXPECT_TRUE(Logged("127.0.0.1:" + std::to_string(LocalPort(member)) + ": more than 1048576 bytes waiting"));
  Socket d = LoggedIn("delta");
  std::optional<std::string> entered = ReadPacket(c, std::chrono::milliseconds(kPatience).count());
  ASSERT_TRUE(entered);
  EXPECT_EQ(Word(*entered, 4), kLobbyUserEntered);
}
INSTANTIATE_TEST_SUITE_P(Members, LobbyServerOutputTest, ::testing::Values(0, 24));

}  // namespace
