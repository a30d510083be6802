// The lobbyd program itself, killed with SIGKILL or stopped with SIGTERM in
// the middle of a session, on each store: every account whose creation was
// answered, and every memo followed by an answered request, is there when the
// store is opened again; SIGTERM ends the program with status 0. And two
// lobbyd sharing one PostgreSQL database.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/tests/lobby_client_reads.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"
#include "servers/lobbyd/tests/lobbyd_program.h"
#include "servers/lobbyd/tests/postgres_cluster.h"
#include "testsupport/loopback.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "world/records/table_files.h"

namespace {

// A server without units on offer would refuse every new account: it does
// not start, and says where the catalogue goes; --help says it is needed.
TEST(LobbydStart, WithoutUnitsOnOfferItSaysWhyAndDoesNotStart) {
  testsupport::TempGameDir dir;
  dir.Write("empty.txt", "gold 10\n");
  struct Case {
    std::string config, said;
  };
  const Case cases[] = {
      {"bind = 127.0.0.1\nlobby_port = 0\n", "no units on offer"},
      {"catalogue = " + (dir / "empty.txt").string() + "\n", "empty.txt: no units on offer"},
  };
  for (const Case& c : cases) {
    dir.Write("lobbyd.conf", c.config);
    const testsupport::ProgramRun run = testsupport::RunProgram(LobbydProgram(), {"--config", "lobbyd.conf"}, dir.path());
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("catalogue = FILE"), std::string::npos) << run.err;
  }
  const testsupport::ProgramRun help = testsupport::RunProgram(LobbydProgram(), {"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("catalogue: the units and items on offer, required"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("checks_per_address: password checks one address may have waiting"), std::string::npos)
      << help.out;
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
    dir_.Write("offers.txt", "unit 3 100 50 10 7 4\n");   // the avatar the login stream chooses
  }
  void TearDown() override {
    for (size_t n = 0; n < pids_.size(); ++n)
      if (pids_[n] > 0) Stop(SIGKILL, n);
  }

  // Starts lobbyd number `n` on free ports; its lobby port, read from its log.
  uint16_t Start(size_t n = 0) {
    if (pids_.size() <= n) {
      pids_.resize(n + 1, -1);
      ports_.resize(n + 1, 0);
    }
    std::ostringstream config;
    config << "bind = 127.0.0.1\nlobby_port = 0\naddress_port = 0\nupdate_port = 0\nstore = " << store_
           << "\nhash_ops = " << crypto_pwhash_OPSLIMIT_MIN << "\nhash_memory = " << crypto_pwhash_MEMLIMIT_MIN
           << "\nrequests_per_second = 100000\nchat_per_second = 100000\ngame_draw_seconds = 0\ncatalogue = " << (dir_ / "offers.txt").string() << "\n";
    std::string name = "lobbyd" + std::to_string(n);
    dir_.Write(name + ".conf", config.str());
    std::string log = (dir_ / (name + ".log")).string();
    std::remove(log.c_str());
    const std::string program = LobbydProgram();
    pids_[n] = fork();
    if (pids_[n] == 0) {
      int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 2);
      std::string configPath = (dir_ / (name + ".conf")).string();
      execl(program.c_str(), program.c_str(), "--config", configPath.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string mark = "serving lobby on ";
    for (int tries = 0; tries < 1200; ++tries) {   // 30 s: a loaded machine migrates slowly
      std::string text = Log(n);
      size_t at = text.find(mark);
      if (at != std::string::npos && text.find(',', at) != std::string::npos)
        return ports_[n] = static_cast<uint16_t>(std::stoi(text.substr(at + mark.size())));
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "lobbyd did not start:\n" << Log(n);
    return 0;
  }
  // The exit status, or 128 + the signal that ended it.
  // One that has not ended 30 s after the signal is killed, and that fails.
  int Stop(int signal, size_t n = 0) {
    kill(pids_[n], signal);
    int status = 0;
    for (int tries = 0; waitpid(pids_[n], &status, WNOHANG) == 0; ++tries) {
      if (tries == 1200) {
        ADD_FAILURE() << "lobbyd " << n << " did not end on signal " << signal << ":\n" << Log(n);
        kill(pids_[n], SIGKILL);
        waitpid(pids_[n], &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    pids_[n] = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Log(size_t n = 0) {
    std::ifstream in(dir_ / ("lobbyd" + std::to_string(n) + ".log"));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::unique_ptr<LobbyStore> Reopen() {
    std::string error;
    auto store = GetParam() == "postgres" ? LobbyOpenPostgresStore(conninfo_, &error)
                                          : LobbyOpenSqliteStore((dir_ / "lobby.sqlite").string(), &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // lobbyd 0 and 1 started, `a` a player of `idA` in the lobby of the first
  // and `b` one of `idB` in that of the second; false when any is missing.
  bool OnTwoServers(const std::string& idA, const std::string& idB, std::optional<testsupport::Socket>& a,
                    std::optional<testsupport::Socket>& b) {
    uint16_t portA = Start(0), portB = Start(1);
    if (portA == 0 || portB == 0) return false;
    a = Player(portA, idA);
    b = Player(portB, idB);
    return a && b;
  }
  // The avatar record of `id` as the database holds it.
  LobbyAvatarInfo Stored(const std::string& id) {
    std::unique_ptr<LobbyStore> store = Reopen();
    std::optional<LobbyAccount> a = store ? store->FindAccount(id) : std::nullopt;
    EXPECT_TRUE(a) << id;
    return LobbyAvatarOf(a ? a->avatar : std::string());
  }
  // New accounts hold no gold: each is given some to offer.
  void GiveGold(std::initializer_list<const char*> ids, int32_t gold) {
    std::unique_ptr<LobbyStore> store = Reopen();
    ASSERT_TRUE(store);
    for (const char* id : ids) {
      std::optional<LobbyAccount> a = store->FindAccount(id);
      ASSERT_TRUE(a) << id;
      LobbyAvatarInfo info = LobbyAvatarOf(a->avatar);
      info.gold = gold;
      ASSERT_TRUE(store->ChangeAvatars({{id, a->avatar, LobbyAvatarBytes(info)}}));
    }
  }
  // A client on `port` that created account `id` and entered the main lobby.
  std::optional<testsupport::Socket> Player(uint16_t port, const std::string& id) {
    std::optional<testsupport::Socket> s = testsupport::ConnectLoopback(port);
    if (!s || !s->SendAll(LobbyLoginStream(id))) return std::nullopt;
    std::optional<std::string> result = LobbyReadUntil(*s, kLobbyAccountResult);
    if (!result || LobbyWordAt(*result, 13) != kLobbyLoginOk || !LobbyReadUntil(*s, kLobbyUserListWalk)) return std::nullopt;
    return s;
  }

  testsupport::TempGameDir dir_;
  std::string store_, conninfo_;
  std::vector<pid_t> pids_;
  std::vector<uint16_t> ports_;   // each started lobbyd's lobby port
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
    std::optional<std::string> result = LobbyReadUntil(*s, kLobbyAccountResult);
    ASSERT_TRUE(result) << k.id;
    ASSERT_EQ(LobbyWordAt(*result, 13), 0u) << k.id;
    LobbyMemoSendRequest memo{};
    plat::SetFieldText(memo.recipient, k.id);
    plat::SetFieldText(memo.text, "kept");
    ASSERT_TRUE(s->SendAll(LobbyPacketBytes(memo, kLobbyMemoSend) + LobbyBuildEmpty(kLobbyFriends)));
    ASSERT_TRUE(LobbyReadUntil(*s, kLobbyFriendsReply)) << k.id;
    int status = Stop(k.signal);
    if (k.signal == SIGTERM) { EXPECT_EQ(status, 0) << Log(); }
    std::unique_ptr<LobbyStore> store = Reopen();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->FindAccount(k.id)) << k.id;
    EXPECT_EQ(store->Memos(k.id).size(), 1u) << k.id << "; lobbyd's log:\n" << Log();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyProcessTest, ::testing::Values("sqlite", "postgres"));

// What passes between two processes may wait on a loaded machine's scheduler.
constexpr int kAcross = 20000;

// Reads chat lines until one whose text is `text`; false when none comes.
bool HearsLine(testsupport::Socket& s, const std::string& text) {
  while (std::optional<std::string> p = LobbyReadPacket(s, kAcross)) {
    if (LobbyWordAt(*p, 0) != 0) continue;
    std::optional<LobbyChatParts> line = LobbyReadChatLine({reinterpret_cast<const uint8_t*>(p->data()), p->size()});
    if (line && line->text == text) return true;
  }
  return false;
}

template <typename Record>
Record Load(const std::optional<std::string>& p) {
  Record r{};
  EXPECT_TRUE(p && LobbyPacketLoad({reinterpret_cast<const uint8_t*>(p->data()), p->size()}, r));
  return r;
}

std::string BarterOffer(std::array<int32_t, 4> slots, int32_t gold) {
  LobbyBarterOfferRequest r{};
  std::memcpy(r.slots, slots.data(), sizeof r.slots);
  r.gold = gold;
  return LobbyPacketBytes(r, kLobbyBarterOffer);
}

using LobbySharedDatabaseTest = LobbyProcessTest;

// Two lobbyd on one database: players on either see one lobby, its chat, their
// whispers and its games; when one process is killed its players leave the
// other's lobby, its games leave the list, and its accounts may log in again.
// A barter between them is held in the database, its swap one transaction.
TEST_P(LobbySharedDatabaseTest, TwoServersShareOneLobby) {
  std::optional<testsupport::Socket> alpha, bravo;
  ASSERT_TRUE(OnTwoServers("alpha1", "bravo1", alpha, bravo));

  // bravo's entry reaches alpha on the other process; bravo's list holds alpha.
  auto entered = Load<LobbyUserEnteredReply>(LobbyReadUntil(*alpha, kLobbyUserEntered, kAcross));
  EXPECT_EQ(plat::FieldText(entered.name), "bravo1");
  std::vector<std::string> listed;
  for (uint32_t i = 0;; ++i) {
    ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyUserNext, i)));
    auto e = Load<LobbyUserEntryReply>(LobbyReadUntil(*bravo, kLobbyUserEntry, kAcross));
    if (e.index < 0) break;
    listed.emplace_back(plat::FieldText(e.name));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"bravo1", "alpha1"}));

  // Chat one way, a whisper the other; a second login of alpha on B is refused.
  ASSERT_TRUE(bravo->SendAll(LobbyBuildChatRequest({{}, "bravo1> ", {}, "hello there"})));
  EXPECT_TRUE(HearsLine(*alpha, "hello there"));
  ASSERT_TRUE(alpha->SendAll(LobbyBuildChatRequest({{}, "alpha1> ", {}, "/w BRAVO1 psst"})));
  EXPECT_TRUE(HearsLine(*bravo, "psst"));
  std::optional<testsupport::Socket> twice = testsupport::ConnectLoopback(ports_[1]);
  ASSERT_TRUE(twice);
  LobbyLoginRequest login{};
  plat::SetFieldText(login.id, "alpha1");
  plat::SetFieldText(login.password, "pass1");
  ASSERT_TRUE(twice->SendAll(LobbyBuildCountry("Korea") + LobbyBuildValue(kLobbyVersion, 0) +
                             LobbyPacketBytes(login, kLobbyLogin)));
  std::optional<std::string> refused = LobbyReadUntil(*twice, kLobbyLoginResult, kAcross);
  ASSERT_TRUE(refused);
  EXPECT_EQ(LobbyWordAt(*refused, 13), kLobbyLoginAlreadyOnline);

  // A barter across the two: proposed on A, accepted, offered and readied on
  // both, swapped on B; both sides see the swap, and the database holds it.
  GiveGold({"alpha1", "bravo1"}, 100);
  auto goldOf = [&](const char* id) { return Stored(id).gold; };
  int32_t alphaGold = goldOf("alpha1"), bravoGold = goldOf("bravo1");
  auto offer = [](int32_t gold) { return BarterOffer({-1, -1, -1, -1}, gold); };
  LobbyNamePacket propose{};
  plat::SetFieldText(propose.name, "BRAVO1");
  ASSERT_TRUE(alpha->SendAll(LobbyPacketBytes(propose, kLobbyBarterPropose)));
  auto invitation = Load<LobbyBarterInvitationReply>(LobbyReadUntil(*bravo, kLobbyBarterInvitation, kAcross));
  EXPECT_EQ(plat::FieldText(invitation.name), "alpha1");
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyBarterAnswer, 0) + offer(10)));
  EXPECT_EQ(Load<LobbyBarterOfferRequest>(LobbyReadUntil(*alpha, kLobbyBarterPartnerOffer, kAcross)).gold, 10);
  ASSERT_TRUE(alpha->SendAll(offer(30) + LobbyBuildValue(kLobbyBarterReady, 1)));
  EXPECT_EQ(Load<LobbyBarterOfferRequest>(LobbyReadUntil(*bravo, kLobbyBarterPartnerOffer, kAcross)).gold, 30);
  ASSERT_TRUE(LobbyReadUntil(*bravo, kLobbyBarterReady, kAcross));
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyBarterReady, 1)));
  EXPECT_EQ(Load<LobbyBarterDoneReply>(LobbyReadUntil(*bravo, kLobbyBarterDone, kAcross)).gold, bravoGold + 20);
  EXPECT_EQ(Load<LobbyBarterDoneReply>(LobbyReadUntil(*alpha, kLobbyBarterDone, kAcross)).gold, alphaGold - 20);
  EXPECT_EQ(goldOf("alpha1"), alphaGold - 20);
  EXPECT_EQ(goldOf("bravo1"), bravoGold + 20);
  // Closed on B, it ends on A too.
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyBarterAnswer, 2)));
  EXPECT_EQ(Load<LobbyValuePacket>(LobbyReadUntil(*alpha, kLobbyBarterEnded, kAcross)).value, 2u);

  // A game alpha hosts on A is in bravo's list on B.
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyGameNext, 0)));
  EXPECT_LT(Load<LobbyGameEntryReply>(LobbyReadUntil(*bravo, kLobbyGameEntry, kAcross)).index, 0);
  LobbyCreateGameRequest game{};
  plat::SetFieldText(game.name, "far game");
  ASSERT_TRUE(alpha->SendAll(LobbyPacketBytes(game, kLobbyCreateGame)));
  ASSERT_TRUE(LobbyReadUntil(*alpha, kLobbyCreateGameResult, kAcross));
  auto opened = Load<LobbyGameEntryReply>(LobbyReadUntil(*bravo, kLobbyGameOpened, kAcross));
  EXPECT_EQ(plat::FieldText(opened.name), "far game");
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyGameNext, 0)));
  auto entry = Load<LobbyGameEntryReply>(LobbyReadUntil(*bravo, kLobbyGameEntry, kAcross));
  EXPECT_EQ(entry.index, 0);
  EXPECT_EQ(plat::FieldText(entry.name), "far game");

  // A dies: alpha leaves bravo's lobby and its game leaves the list.
  EXPECT_EQ(Stop(SIGKILL, 0), 128 + SIGKILL);
  EXPECT_EQ(Load<LobbyValuePacket>(LobbyReadUntil(*bravo, kLobbyGameClosed, kAcross)).value, entry.gameId);
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyGameNext, 0)));
  EXPECT_LT(Load<LobbyGameEntryReply>(LobbyReadUntil(*bravo, kLobbyGameEntry, kAcross)).index, 0);
  ASSERT_TRUE(twice->SendAll(LobbyPacketBytes(login, kLobbyLogin)));
  std::optional<std::string> again = LobbyReadUntil(*twice, kLobbyLoginResult, kAcross);
  ASSERT_TRUE(again);
  EXPECT_EQ(LobbyWordAt(*again, 13), kLobbyLoginOk) << Log(1);
}

// Bait and switch across two processes: alpha on A offers a sword for
// bravo's gold on B and is ready; then sells the sword and buys a potion,
// which lands in the offered slot. bravo is shown each change, and its
// "ready" sent after them is no agreement to the earlier offer: nothing is
// swapped until alpha agrees again to what bravo was shown last.
TEST_P(LobbySharedDatabaseTest, AnOfferChangedByTheShopIsShownAgainAcrossServers) {
  constexpr int32_t kSword = 2, kPotion = 4;
  // Items on offer need the item table the equip checks read.
  const std::vector<ItemRecord> records(5);
  dir_.Write("offers.itm", WriteItemTableFile(ITEM_TABLE_VERSION, records));
  dir_.Write("offers.txt", "items offers.itm\nunit 3 100 50 10 7 4\nitem 2 1 50\nitem 4 1 10\n");
  std::optional<testsupport::Socket> alpha, bravo;
  ASSERT_TRUE(OnTwoServers("alpha2", "bravo2", alpha, bravo));
  GiveGold({"alpha2", "bravo2"}, 100);
  auto shop = [&](uint32_t type, uint32_t value) {
    ASSERT_TRUE(alpha->SendAll(LobbyBuildValue(type, value)));
    ASSERT_TRUE(LobbyReadUntil(*alpha, kLobbyGrowthGold, kAcross));
  };
  auto shownToBravo = [&] {
    auto shown = Load<LobbyBarterOfferRequest>(LobbyReadUntil(*bravo, kLobbyBarterPartnerOffer, kAcross));
    return std::vector<int32_t>{shown.slots[0], shown.slots[1], shown.slots[2], shown.slots[3], shown.gold};
  };
  shop(kLobbyBuyItem, kSword);
  ASSERT_EQ(Stored("alpha2").inventory[0], kSword);

  LobbyNamePacket propose{};
  plat::SetFieldText(propose.name, "bravo2");
  ASSERT_TRUE(alpha->SendAll(LobbyPacketBytes(propose, kLobbyBarterPropose)));
  ASSERT_TRUE(LobbyReadUntil(*bravo, kLobbyBarterInvitation, kAcross));
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyBarterAnswer, 0) + BarterOffer({-1, -1, -1, -1}, 100)));
  EXPECT_EQ(Load<LobbyBarterOfferRequest>(LobbyReadUntil(*alpha, kLobbyBarterPartnerOffer, kAcross)).gold, 100);
  ASSERT_TRUE(alpha->SendAll(BarterOffer({0, -1, -1, -1}, 0) + LobbyBuildValue(kLobbyBarterReady, 1)));
  EXPECT_EQ(shownToBravo(), (std::vector<int32_t>{kSword, -1, -1, -1, 0}));
  ASSERT_TRUE(LobbyReadUntil(*bravo, kLobbyBarterReady, kAcross));

  // The switch: each change is shown to bravo on the other process.
  shop(kLobbySellItem, 0);
  shop(kLobbyBuyItem, kPotion);
  ASSERT_EQ(Stored("alpha2").inventory[0], kPotion);
  EXPECT_EQ(shownToBravo(), (std::vector<int32_t>{0, -1, -1, -1, 0}));   // the slot emptied
  EXPECT_EQ(shownToBravo(), (std::vector<int32_t>{kPotion, -1, -1, -1, 0}));

  // bravo's "ready" now finds alpha no longer ready: no swap. (A request
  // answered after it tells when B has acted on it.)
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyBarterReady, 1) + LobbyBuildValue(kLobbyUserNext, 0)));
  while (std::optional<std::string> p = LobbyReadPacket(*bravo, kAcross)) {
    if (LobbyWordAt(*p, 0) == 0) continue;
    ASSERT_NE(LobbyWordAt(*p, 4), kLobbyBarterDone) << "swapped on alpha's earlier readiness";
    if (LobbyWordAt(*p, 4) == kLobbyUserEntry) break;
  }
  ASSERT_TRUE(LobbyReadUntil(*alpha, kLobbyBarterReady, kAcross));
  EXPECT_EQ(Stored("bravo2").gold, 100);
  EXPECT_EQ(Stored("alpha2").inventory[0], kPotion);

  // alpha agrees to what bravo was shown: it goes.
  ASSERT_TRUE(alpha->SendAll(LobbyBuildValue(kLobbyBarterReady, 1)));
  ASSERT_TRUE(LobbyReadUntil(*alpha, kLobbyBarterDone, kAcross));
  ASSERT_TRUE(LobbyReadUntil(*bravo, kLobbyBarterDone, kAcross));
  EXPECT_EQ(Stored("bravo2").inventory[0], kPotion);
  EXPECT_EQ(Stored("bravo2").gold, 0);
}

// A player in the lobby of a process that is killed, or stopped, leaves the
// other process's lobby, its barter with a player there ends, and the account
// may log in there.
TEST_P(LobbySharedDatabaseTest, EndedServersPlayersLeave) {
  struct Case {
    int signal;
    const char *stays, *goes;
  } cases[] = {{SIGKILL, "stays1", "goes1"}, {SIGTERM, "stays2", "goes2"}};
  for (const Case& k : cases) {
    std::optional<testsupport::Socket> alpha, bravo;
    ASSERT_TRUE(OnTwoServers(k.goes, k.stays, alpha, bravo));
    ASSERT_TRUE(LobbyReadUntil(*alpha, kLobbyUserEntered, kAcross));
    ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyUserNext, 1)));
    auto listed = Load<LobbyUserEntryReply>(LobbyReadUntil(*bravo, kLobbyUserEntry, kAcross));
    ASSERT_EQ(plat::FieldText(listed.name), k.goes);
    LobbyNamePacket propose{};
    plat::SetFieldText(propose.name, k.stays);
    ASSERT_TRUE(alpha->SendAll(LobbyPacketBytes(propose, kLobbyBarterPropose)));
    ASSERT_TRUE(LobbyReadUntil(*bravo, kLobbyBarterInvitation, kAcross));
    Stop(k.signal, 0);
    // The player leaves and the barter it proposed ends, in either order.
    std::optional<uint32_t> left, ended;
    while (!left || !ended) {
      std::optional<std::string> p = LobbyReadPacket(*bravo, kAcross);
      ASSERT_TRUE(p) << k.signal << (left ? ": no end of the barter" : ": nobody left");
      if (LobbyWordAt(*p, 0) == 0) continue;
      if (LobbyWordAt(*p, 4) == kLobbyUserLeft) left = Load<LobbyValuePacket>(p).value;
      if (LobbyWordAt(*p, 4) == kLobbyBarterEnded) ended = Load<LobbyValuePacket>(p).value;
    }
    EXPECT_EQ(*left, listed.userId) << k.signal;
    EXPECT_EQ(*ended, 3u) << k.signal;
    ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyUserNext, 1)));
    EXPECT_LT(Load<LobbyUserEntryReply>(LobbyReadUntil(*bravo, kLobbyUserEntry, kAcross)).index, 0) << k.signal;
    bravo.reset();
    Stop(SIGTERM, 1);
  }
}

// A game hosted on one process and joined from the other is ranked: the
// joiner's entry, its report and its leaving reach the host's process. The
// joiner's whisper to the host, sent after its entry, tells when the host's
// process has heard of the entry.
TEST_P(LobbySharedDatabaseTest, AGameAcrossTwoServersIsRanked) {
  std::optional<testsupport::Socket> alpha, bravo;
  ASSERT_TRUE(OnTwoServers("alpha3", "bravo3", alpha, bravo));
  LobbyEnterRequest enter{};
  std::memcpy(enter.magic, "VORN", 4);
  const uint32_t tribes[8] = {};
  // Counts of `id` once the database holds `wanted`; the last read otherwise.
  auto countsOnceThere = [&](const char* id, std::array<uint32_t, 3> wanted) {
    std::array<uint32_t, 3> seen{};
    for (int waited = 0; waited < kAcross; waited += 50) {
      std::unique_ptr<LobbyStore> store = Reopen();
      std::optional<LobbyAccount> a = store ? store->FindAccount(id) : std::nullopt;
      if (a) seen = {a->wins, a->losses, a->draws};
      if (seen == wanted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return seen;
  };
  for (bool reports : {true, false}) {
    ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyGameNext, 0)));
    LobbyCreateGameRequest game{};
    plat::SetFieldText(game.name, "far game");
    ASSERT_TRUE(alpha->SendAll(LobbyPacketBytes(game, kLobbyCreateGame)));
    ASSERT_TRUE(LobbyReadUntil(*alpha, kLobbyCreateGameResult, kAcross));
    const uint32_t id = Load<LobbyGameEntryReply>(LobbyReadUntil(*bravo, kLobbyGameOpened, kAcross)).gameId;
    ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyEnteringGame, id) +
                               LobbyBuildChatRequest({{}, "bravo3> ", {}, "/w alpha3 seated"})));
    ASSERT_TRUE(HearsLine(*alpha, "seated"));
    ASSERT_TRUE(alpha->SendAll(LobbyBuildGameStarted(tribes, 2) + LobbyBuildGameResult(0, "Korea")));
    if (reports) {
      ASSERT_TRUE(bravo->SendAll(LobbyBuildGameResult(1, "Korea")));
    } else {
      bravo.reset();   // drops out of the started game without a word
    }
    EXPECT_EQ(countsOnceThere("alpha3", {reports ? 1u : 2u, 0, 0}),
              (std::array<uint32_t, 3>{reports ? 1u : 2u, 0, 0})) << reports << "\n" << Log(0);
    EXPECT_EQ(countsOnceThere("bravo3", {0, reports ? 1u : 2u, 0}),
              (std::array<uint32_t, 3>{0, reports ? 1u : 2u, 0})) << reports << "\n" << Log(1);
    if (!reports) break;
    ASSERT_TRUE(alpha->SendAll(LobbyPacketBytes(enter, kLobbyEnter)));
    ASSERT_TRUE(bravo->SendAll(LobbyPacketBytes(enter, kLobbyEnter)));
    ASSERT_TRUE(LobbyReadUntil(*alpha, kLobbyUserListWalk, kAcross));
    ASSERT_TRUE(LobbyReadUntil(*bravo, kLobbyUserListWalk, kAcross));
  }

  // The joiner's process dies during a game: the joiner did not leave it, and
  // the host's draw settles the game without waiting for it.
  ASSERT_TRUE(alpha->SendAll(LobbyPacketBytes(enter, kLobbyEnter)));
  ASSERT_TRUE(LobbyReadUntil(*alpha, kLobbyUserListWalk, kAcross));
  bravo = Player(ports_[1], "charlie3");
  ASSERT_TRUE(bravo);
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyGameNext, 0)));
  LobbyCreateGameRequest game{};
  ASSERT_TRUE(alpha->SendAll(LobbyPacketBytes(game, kLobbyCreateGame)));
  const uint32_t id = Load<LobbyGameEntryReply>(LobbyReadUntil(*bravo, kLobbyGameOpened, kAcross)).gameId;
  ASSERT_TRUE(bravo->SendAll(LobbyBuildValue(kLobbyEnteringGame, id) +
                             LobbyBuildChatRequest({{}, "charlie3> ", {}, "/w alpha3 seated"})));
  ASSERT_TRUE(HearsLine(*alpha, "seated"));
  ASSERT_TRUE(alpha->SendAll(LobbyBuildGameStarted(tribes, 2) + LobbyBuildGameResult(2, "Korea")));
  Stop(SIGKILL, 1);
  EXPECT_EQ(countsOnceThere("alpha3", {2, 0, 1}), (std::array<uint32_t, 3>{2, 0, 1})) << Log(0);
  EXPECT_EQ(countsOnceThere("charlie3", {0, 0, 0}), (std::array<uint32_t, 3>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Postgres, LobbySharedDatabaseTest, ::testing::Values("postgres"));

}  // namespace
