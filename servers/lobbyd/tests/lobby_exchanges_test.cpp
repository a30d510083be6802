// A scripted client walks the exchanges against the hub, and tries what a
// modified client could.
#include <array>

#include "platform/cp949/cp949.h"
#include "platform/records/field_copy.h"
#include "servers/lobbyd/tests/lobby_hub_fixture.h"

namespace {

std::vector<uint32_t> Types(const std::vector<std::string>& packets) {
  std::vector<uint32_t> out;
  for (const std::string& p : packets) out.push_back(plat::ReadLE<uint32_t>(p.data()) == 0 ? 0 : LobbyTypeOf(p));
  return out;
}

std::string Login(const std::string& id, const std::string& password) { return LobbyBuildLogin(id, password); }

// The word at `at` of the first packet of `type` among `got`; ~0 without one.
uint32_t WordOfType(const std::vector<std::string>& got, uint32_t type, size_t at) {
  for (const std::string& p : got)
    if (p.size() >= at + 4 && LobbyTypeOf(p) == type) return LobbyWordAt(p, at);
  return ~0u;
}

TEST_P(LobbyHubTest, LoginWalkNoticeVersionAccountAndLogin) {
  Client& c = Connect();
  auto got = Ask(c, LobbyBuildCountry("Korea"));
  ASSERT_EQ(Types(got), (std::vector<uint32_t>{kLobbyNotice, kLobbyGuildMarkList}));
  EXPECT_EQ(LobbyReadText(LobbyBytesOf(got[0]), 13), "Welcome");
  EXPECT_TRUE(Ask(c, LobbyBuildAfterNotice()).empty());
  // A login before the version was accepted is refused.
  got = Ask(c, Login("alpha", "pass1"));
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyLoginResult});
  EXPECT_EQ(LobbyWordAt(got[0], 13), kLobbyLoginVersion);
  got = Ask(c, LobbyBuildValue(kLobbyVersion, 7));
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyUpdateCheck});
  EXPECT_EQ(got[0][13], 0);
  // The account's record comes before the result that opens the lobby.
  got = Ask(c, NewAccount("alpha", "pass1"));
  ASSERT_EQ(Types(got), (std::vector<uint32_t>{kLobbyAvatarRecord, kLobbyAccountResult}));
  EXPECT_EQ(LobbyWordAt(got[1], 13), kLobbyLoginOk);
  LobbyAvatarInfo info = plat::LoadRecordAt<LobbyAvatarInfo>(got[0].data() + 13);
  EXPECT_EQ(info.avatars[0].maxHitPoints, 50);   // the catalogue's, not the request's
  EXPECT_EQ(info.gold, 500);

  Client& d = Greeted();
  struct Case {
    std::string id, password;
    uint32_t code;
  } cases[] = {
      {"alpha", "wrong", kLobbyLoginWrongPassword},
      {"nobody", "pass1", kLobbyLoginUnknownId},
      {"ALPHA", "pass1", kLobbyLoginAlreadyOnline},   // alpha is online on c
  };
  for (const Case& k : cases) {
    got = Ask(d, Login(k.id, k.password));
    ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyLoginResult}) << k.id;
    EXPECT_EQ(LobbyWordAt(got[0], 13), k.code) << k.id;
  }
  // Failures make the next attempts wait longer and longer.
  ASSERT_GE(work_.delays.size(), 2u);
  EXPECT_LT(work_.delays[0], work_.delays[1]);
  hub_->Closed(c.id);
  got = Ask(d, Login("alpha", "pass1"));
  EXPECT_EQ(Types(got), (std::vector<uint32_t>{kLobbyAvatarRecord, kLobbyLoginResult}));
  EXPECT_EQ(LobbyWordAt(got[1], 13), kLobbyLoginOk);
}

// A client that reconnects comes from a new port, and one that changes the
// case of an ID names the same account: neither escapes the growing delays.
TEST_P(LobbyHubTest, FailedLoginsWaitLongerFromOneAddressOnNewConnections) {
  const std::vector<std::chrono::milliseconds> growing{std::chrono::milliseconds(250), std::chrono::milliseconds(500),
                                                       std::chrono::milliseconds(1000)};
  for (int i = 0; i < 4; ++i) {
    Client& c = Greeted("2001:db8::7");
    EXPECT_EQ(LobbyWordAt(Ask(c, Login("nobody" + std::to_string(i), "pass1")).at(0), 13), kLobbyLoginUnknownId);
    hub_->Closed(c.id);
  }
  EXPECT_EQ(work_.delays, growing);
  // Another address waits for nothing of that.
  Client& d = Greeted("192.0.2.1");
  Ask(d, Login("nobody9", "pass1"));
  EXPECT_EQ(work_.delays, growing);
}

// Guesses at one account from a hundred addresses at once: one check runs
// at a time for the account, each waits the delay the answers before it
// earned, and past the few that may wait the rest are told at once to try
// later. An address's delay stays when it logs in to an account of its own.
TEST_P(LobbyHubTest, GuessesInFlightAreBoundedPerAccountAndPerAddress) {
  hub_->Closed(InLobby("alpha").id);
  work_.delays.clear();
  work_.deferred = true;
  std::vector<Client*> guessers;
  for (int i = 0; i < 100; ++i) {
    Client& c = Greeted("203.0.113." + std::to_string(i));
    Say(c, Login("alpha", "guess" + std::to_string(i)));
    guessers.push_back(&c);
  }
  EXPECT_EQ(work_.held.size(), 1u);
  for (size_t i = 4; i < guessers.size(); ++i) {
    auto got = guessers[i]->link->Take();
    ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyLoginResult}) << i;
    EXPECT_EQ(LobbyWordAt(got[0], 13), kLobbyLoginTryLater);
  }
  for (int answered = 0; answered < 4; ++answered) {
    ASSERT_EQ(work_.held.size(), 1u) << answered;
    work_.Finish();
  }
  EXPECT_TRUE(work_.held.empty());
  const std::vector<std::chrono::milliseconds> growing{std::chrono::milliseconds(250), std::chrono::milliseconds(500),
                                                       std::chrono::milliseconds(1000)};
  EXPECT_EQ(work_.delays, growing);

  // One address: two checks at once by default, the third waits; as many
  // as checks_per_address sets.
  for (uint32_t allowed : {2u, 3u}) {
    config_.checksPerAddress = allowed;
    work_.delays.clear();
    for (uint32_t i = 0; i <= allowed; ++i) Say(Greeted("198.51.100.9"), Login("user" + std::to_string(i), "wrong"));
    EXPECT_EQ(work_.held.size(), allowed);
    while (!work_.held.empty()) work_.Finish();
  }
  work_.deferred = false;
  Client& own = Greeted("198.51.100.9");
  EXPECT_EQ(LobbyWordAt(Ask(own, Login("alpha", "pass1")).back(), 13), kLobbyLoginOk);
  work_.delays.clear();
  Ask(Greeted("198.51.100.9"), Login("bravo", "wrong"));
  ASSERT_EQ(work_.delays.size(), 1u);
  EXPECT_GT(work_.delays[0].count(), 0);
}

// Guesses waiting their turn at an account go with their connections: the
// places behind the running check are free again at once, and only the
// running check is answered.
TEST_P(LobbyHubTest, ChecksOfClosedConnectionsNoLongerWaitForTheirTurn) {
  hub_->Closed(InLobby("alpha").id);
  work_.deferred = true;
  std::vector<Client*> guessers;
  for (int i = 0; i < 4; ++i) {
    Client& c = Greeted("203.0.113." + std::to_string(i));
    Say(c, Login("alpha", "guess" + std::to_string(i)));
    guessers.push_back(&c);
  }
  ASSERT_EQ(work_.held.size(), 1u);
  for (size_t i = 1; i < guessers.size(); ++i) hub_->Closed(guessers[i]->id);
  // Three more wait behind the running one rather than being told to try later.
  std::vector<Client*> later;
  for (int i = 0; i < 3; ++i) {
    Client& c = Greeted("198.51.100." + std::to_string(i));
    Say(c, Login("alpha", "again" + std::to_string(i)));
    EXPECT_TRUE(c.link->Take().empty()) << i;
    later.push_back(&c);
  }
  size_t checked = 0;
  for (; !work_.held.empty(); ++checked) work_.Finish();
  EXPECT_EQ(checked, 4u);   // the first guess and the three later ones
  for (Client* c : later) EXPECT_EQ(Types(c->link->Take()), std::vector<uint32_t>{kLobbyLoginResult});
}

// Wrong passwords at one account from eight connections of each of ten
// addresses: a few checks wait and the rest are told at once to try later,
// and the account's owner, from an address it logged in from before, is
// checked beside them, waiting neither behind them nor for the delay their
// answers earned. The delays stay with the addresses that earned them.
TEST_P(LobbyHubTest, AnOwnerIsNotKeptWaitingBehindGuessesAtTheAccount) {
  hub_->Closed(InLobby("alpha").id);   // made from 127.0.0.1
  work_.delays.clear();
  work_.deferred = true;
  int refused = 0;
  for (int a = 0; a < 10; ++a)
    for (int k = 0; k < 8; ++k) {
      Client& c = Greeted("203.0.113." + std::to_string(a));
      auto got = Ask(c, Login("ALPHA", "wrong"));
      if (got.empty()) continue;
      EXPECT_EQ(Types(got), std::vector<uint32_t>{kLobbyLoginResult});
      EXPECT_EQ(LobbyWordAt(got[0], 13), kLobbyLoginTryLater);
      ++refused;
    }
  EXPECT_EQ(refused, 76);
  // Three wrong answers: the next guess waits a second.
  for (int answered = 0; answered < 3; ++answered) work_.Finish();
  ASSERT_EQ(work_.held.size(), 1u);
  ASSERT_EQ(work_.delays.back(), std::chrono::milliseconds(1000));
  const size_t delays = work_.delays.size();

  Client& owner = Greeted();
  Say(owner, Login("alpha", "pass1"));
  EXPECT_EQ(work_.held.size(), 2u);          // checked at once, beside the guess
  EXPECT_EQ(work_.delays.size(), delays);   // without a delay
  while (!work_.held.empty()) work_.Finish();
  auto got = owner.link->Take();
  ASSERT_EQ(Types(got), (std::vector<uint32_t>{kLobbyAvatarRecord, kLobbyLoginResult}));
  EXPECT_EQ(LobbyWordAt(got[1], 13), kLobbyLoginOk);

  // Another address, new to the account, still waits what the guesses earned.
  work_.delays.clear();
  work_.deferred = false;
  hub_->Closed(owner.id);
  Ask(Greeted("192.0.2.77"), Login("alpha", "pass1"));
  ASSERT_EQ(work_.delays.size(), 1u);
  EXPECT_GE(work_.delays[0], std::chrono::milliseconds(1000));
}

// What the game sends behind its login waits for the password check and is
// served after it; a client that goes on sending meanwhile is closed once
// four of the game's buffers wait, not held without end.
TEST_P(LobbyHubTest, BytesSentWhileAPasswordIsCheckedAreBounded) {
  hub_->Closed(InLobby("alpha").id);
  hub_->Closed(InLobby("bravo").id);
  work_.deferred = true;
  Client& game = Greeted();
  Say(game, Login("alpha", "pass1") + EnterRequest());
  Client& flood = Greeted();
  Say(flood, Login("bravo", "pass1"));
  ASSERT_EQ(work_.held.size(), 2u);
  const std::string ask = LobbyBuildValue(kLobbyUserNext, 0);
  size_t sent = 0;
  while (!flood.link->closed && sent <= 2 * LobbyHub::kWaitingWhileBusyMax) {
    Say(flood, ask);
    sent += ask.size();
  }
  EXPECT_TRUE(flood.link->closed);
  EXPECT_GT(sent, LobbyHub::kWaitingWhileBusyMax - ask.size());
  while (!work_.held.empty()) work_.Finish();   // the flood's check ends after its session
  EXPECT_FALSE(game.link->closed);
  auto got = Types(game.link->Take());
  EXPECT_NE(std::find(got.begin(), got.end(), kLobbyLoginResult), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), kLobbyUserListWalk), got.end());   // in the lobby
}

// Failures from ever new addresses do not grow the table without end: keys
// whose last failure is long past go.
TEST(LobbyThrottleTest, KeysLongForgottenAreDropped) {
  LobbyThrottle throttle;
  const LobbyThrottle::Clock::time_point start{};
  for (int i = 0; i < 2000; ++i) throttle.Failed("addr:old" + std::to_string(i), start);
  EXPECT_EQ(throttle.Size(), 2000u);
  const auto later = start + std::chrono::hours(2);
  for (int i = 0; i < 1000; ++i) throttle.Failed("addr:new" + std::to_string(i), later);
  EXPECT_LE(throttle.Size(), 1000u);
  EXPECT_GT(throttle.Delay("addr:new999", later).count(), 0);
}

// A flood of requests over their rate writes one line for the address and
// kind, and the count of the rest once its interval is over.
TEST_P(LobbyHubTest, RequestsDroppedOverTheirRateAreSummedUpInTheLog) {
  Client& c = Greeted("198.51.100.3");
  std::string flood;
  for (int i = 0; i < 2000; ++i) flood += LobbyBuildValue(kLobbyVersion, 7);
  log_.clear();
  Say(c, flood);
  auto count = [&](const std::string& part) {
    return std::count_if(log_.begin(), log_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count(": request 43 over its rate; dropped"), 1);
  EXPECT_EQ(log_.size(), 1u);
  hub_->FlushLog(true);
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[1].rfind("198.51.100.3: ", 0), 0u) << log_[1];
  EXPECT_NE(log_[1].find(" more requests dropped over their rate in 10 s"), std::string::npos) << log_[1];
}

// Repeated lines: one per address and kind an interval, then its count;
// past a bound on addresses within an interval, the new ones are counted
// together, so a flood from ever new addresses keeps the log bounded too.
TEST(LobbyRepeatedLinesTest, OneLineEachAddressAndKindAnIntervalAndBoundedOverAddresses) {
  std::vector<std::string> lines;
  LobbyRepeatedLines repeats([&](const std::string& l) { lines.push_back(l); }, std::chrono::seconds(10));
  const LobbyRepeatedLines::Clock::time_point start{};
  for (int i = 0; i < 100; ++i) {
    repeats.Note("192.0.2.1", "refused", "192.0.2.1: refused", start + std::chrono::milliseconds(i));
    repeats.Note("192.0.2.1", "dropped", "192.0.2.1: dropped", start + std::chrono::milliseconds(i));
    repeats.Note("192.0.2.2", "refused", "192.0.2.2: refused", start + std::chrono::milliseconds(i));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"192.0.2.1: refused", "192.0.2.1: dropped", "192.0.2.2: refused"}));
  lines.clear();
  repeats.Flush(start + std::chrono::seconds(5));   // the interval is not over
  EXPECT_TRUE(lines.empty());
  // The next interval's first line comes with the count of the last one.
  repeats.Note("192.0.2.1", "refused", "192.0.2.1: refused again", start + std::chrono::seconds(11));
  EXPECT_EQ(lines, (std::vector<std::string>{"192.0.2.1: 99 more refused in 10 s", "192.0.2.1: refused again"}));
  lines.clear();
  repeats.Flush(start + std::chrono::seconds(12));
  EXPECT_EQ(lines.size(), 2u);   // the two other counts
  lines.clear();

  for (int i = 0; i < 100000; ++i)
    repeats.Note("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256), "refused", "a line",
                 start + std::chrono::seconds(30));
  EXPECT_LE(lines.size(), 1100u);
  EXPECT_EQ(lines.back().rfind("other addresses: refused", 0), 0u) << lines.back();
  repeats.Flush(start + std::chrono::seconds(60));
  EXPECT_NE(lines.back().find("other addresses: "), std::string::npos) << lines.back();
}

TEST_P(LobbyHubTest, FailedLoginsWaitLongerForEverySpellingOfOneId) {
  // The account named "lobby" shares no delay with lobby passwords.
  Client& a = InLobby("lobby");
  LobbyCreateLobbyRequest create{};
  plat::SetFieldText(create.name, "second");
  plat::SetFieldText(create.password, "secret");
  Ask(a, LobbyPacketBytes(create, kLobbyCreateLobby));
  const std::vector<std::string> spellings{"LOBBY", "Lobby", "lobbY", "lobby"};
  for (size_t i = 0; i < spellings.size(); ++i) {
    Client& c = Greeted("198.51.100." + std::to_string(i + 1));   // each from an address of its own
    EXPECT_EQ(LobbyWordAt(Ask(c, Login(spellings[i], "wrong")).at(0), 13), kLobbyLoginWrongPassword) << spellings[i];
  }
  const std::vector<std::chrono::milliseconds> growing{std::chrono::milliseconds(250), std::chrono::milliseconds(500),
                                                       std::chrono::milliseconds(1000)};
  EXPECT_EQ(work_.delays, growing);
  LobbyEnterLobbyRequest enter{};
  enter.key = LobbyWordAt(Ask(a, LobbyBuildValue(kLobbyLobbyNext, 1)).at(0), 149);
  plat::SetFieldText(enter.password, "secret");
  EXPECT_EQ(LobbyWordAt(Ask(a, LobbyPacketBytes(enter, kLobbyEnterLobby)).at(0), 13), 3u);
  EXPECT_EQ(work_.delays, growing);
}

TEST_P(LobbyHubTest, AccountsRefusedForBadIdsPasswordsAndUnitsNotOnOffer) {
  Client& c = Greeted();
  struct Case {
    std::string request;
    uint32_t code;
  } cases[] = {
      {NewAccount("abc", "pass1"), kLobbyAccountBadId},
      {NewAccount("has blank", "pass1"), kLobbyAccountBadId},
      {NewAccount("bravo", "abc"), kLobbyAccountBadPassword},
      {NewAccount("bravo", "0123456789"), kLobbyAccountBadPassword},
      {NewAccount("bravo", "pass1", 9), kLobbyAccountNotMade},
  };
  for (const Case& k : cases) {
    auto got = Ask(c, k.request);
    ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyAccountResult});
    EXPECT_EQ(LobbyWordAt(got[0], 13), k.code);
  }
  EXPECT_EQ(Types(Ask(c, NewAccount("bravo", "pass1"))), (std::vector<uint32_t>{kLobbyAvatarRecord, kLobbyAccountResult}));
  Client& d = Greeted();
  auto got = Ask(d, NewAccount("BRAVO", "pass1"));
  EXPECT_EQ(LobbyWordAt(got[0], 13), kLobbyAccountTaken);
}

// The game picks its text by the number alone, so the numbers are checked as
// it reads them: a login's 1 "no such ID", 2 "wrong password", 3 "already
// on"; an account's 1 "ID in use", 2 "already on", 6 "ID not usable".
TEST_P(LobbyHubTest, RefusalsCarryTheNumbersTheGameShowsTheirTextsFor) {
  Client& c = Greeted();
  Ask(c, NewAccount("delta", "pass1"));
  struct Case {
    const char* what;
    std::string request;
    uint32_t code;
  } cases[] = {
      {"login, no such ID", Login("nobody", "pass1"), 1},
      {"login, wrong password", Login("delta", "wrong"), 2},
      {"login, already on", Login("delta", "pass1"), 3},
      {"change, wrong password", LobbyBuildChangePassword("delta", "wrong", "pass2"), 2},
      {"account, ID in use", NewAccount("delta", "pass1"), 1},
      {"account, ID not usable", NewAccount("has blank", "pass1"), 6},
  };
  for (const Case& k : cases) {
    Client& d = Greeted();
    auto got = Ask(d, k.request);
    ASSERT_FALSE(got.empty()) << k.what;
    EXPECT_EQ(LobbyWordAt(got.back(), 13), k.code) << k.what;
  }
}

TEST_P(LobbyHubTest, ChangePasswordLogsInWithTheNewOne) {
  Client& c = Greeted();
  Ask(c, NewAccount("carol", "pass1"));
  hub_->Closed(c.id);
  Client& d = Greeted();
  EXPECT_EQ(LobbyWordAt(Ask(d, LobbyBuildChangePassword("carol", "bad", "pass2"))[0], 13), kLobbyLoginWrongPassword);
  EXPECT_EQ(LobbyWordAt(Ask(d, LobbyBuildChangePassword("carol", "pass1", "no"))[0], 13), kLobbyLoginServerError);
  auto got = Ask(d, LobbyBuildChangePassword("carol", "pass1", "pass2"));
  ASSERT_EQ(Types(got), (std::vector<uint32_t>{kLobbyAvatarRecord, kLobbyChangePasswordResult}));
  hub_->Closed(d.id);
  Client& e = Greeted();
  EXPECT_EQ(LobbyWordAt(Ask(e, Login("carol", "pass1"))[0], 13), kLobbyLoginWrongPassword);
  EXPECT_EQ(Types(Ask(e, Login("carol", "pass2"))), (std::vector<uint32_t>{kLobbyAvatarRecord, kLobbyLoginResult}));
}

TEST_P(LobbyHubTest, AnotherVersionIsSentToTheUpdate) {
  Client& c = Connect();
  Say(c, LobbyBuildCountry("Korea"));
  c.link->Take();
  auto got = Ask(c, LobbyBuildValue(kLobbyVersion, 6));
  EXPECT_EQ(got[0][13], 1);
  EXPECT_EQ(LobbyReadText(LobbyBytesOf(got[0]), 14), "update.example");
  got = Ask(c, LobbyBuildValue(kLobbyVersionAgain, 6));
  EXPECT_EQ(got[0][13], 1);
  EXPECT_EQ(LobbyWordAt(Ask(c, Login("x", "y"))[0], 13), kLobbyLoginVersion);
}

TEST_P(LobbyHubTest, UserListWalkPushesAndChat) {
  Client& a = InLobby("alpha");
  Client& b = Greeted();
  Ask(b, NewAccount("bravo", "pass1"));
  auto got = Ask(b, EnterRequest());
  EXPECT_EQ(Types(got), std::vector<uint32_t>{kLobbyUserListWalk});
  got = a.link->Take();
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyUserEntered});
  EXPECT_EQ(LobbyPacketView(LobbyBytesOf(got[0])).Field(13, 64), "bravo");

  std::vector<std::string> names;
  for (uint32_t i = 0;; ++i) {
    got = Ask(b, LobbyBuildValue(kLobbyUserNext, i));
    ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyUserEntry});
    std::string name(LobbyPacketView(LobbyBytesOf(got[0])).Field(21, 64));
    if (static_cast<int32_t>(LobbyWordAt(got[0], 13)) < 0) {
      EXPECT_EQ(name, "Lobby");
      break;
    }
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "bravo"}));

  // A line goes to the others under the sender's own name, never back.
  Say(a, LobbyBuildChatRequest({{0, 200, 200}, "mallory> ", {200, 200, 200}, "hello"}));
  EXPECT_TRUE(a.link->Take().empty());
  got = b.link->Take();
  ASSERT_EQ(got.size(), 1u);
  auto line = LobbyReadChatLine(LobbyBytesOf(got[0]));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->name, "alpha> ");
  EXPECT_EQ(line->text, "hello");

  // Whispers reach the one named; commands answer the sender.
  Say(a, LobbyBuildChatRequest({{}, "alpha> ", {}, "/w BRAVO psst"}));
  got = b.link->Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(LobbyReadChatLine(LobbyBytesOf(got[0]))->text, "psst");
  EXPECT_TRUE(a.link->Take().empty());
  // Their answers are the game's language in its code page.
  const struct {
    const char* command;
    const char* answer;
  } commands[] = {
      {"/help", "명령: /w 아이디 할말, /memo 아이디 할말, /stats 아이디, /invite 아이디"},
      {"/stats bravo", "bravo: 0승 0패 0무"},
      {"/w ghost hi", "ghost 님은 접속해 있지 않습니다."},
      {"/memo bravo note", "bravo 님에게 쪽지를 보냈습니다."},
      {"/nonsense", "모르는 명령입니다. /help 가 명령을 보여 줍니다."},
  };
  for (const auto& c : commands) {
    Say(a, LobbyBuildChatRequest({{}, "alpha> ", {}, c.command}));
    got = a.link->Take();
    ASSERT_EQ(got.size(), 1u) << c.command;
    auto answer = LobbyReadChatLine(LobbyBytesOf(got[0]));
    EXPECT_EQ(answer->name, "") << c.command;
    EXPECT_EQ(answer->text, plat::cp949::FromUtf8(c.answer)) << c.command;
  }
  b.link->Take();
  Say(b, LobbyPacketBytes(LobbyGroupTextPacket{}, kLobbyGuildMessage));   // alpha's chat rate is spent
  got = b.link->Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(LobbyReadChatLine(LobbyBytesOf(got[0]))->text, plat::cp949::FromUtf8("길드에 들어 있지 않습니다."));
  Say(a, LobbyBuildChatRequest({{}, "alpha> ", {}, "/invite bravo"}));
  a.link->Take();
  got = b.link->Take();
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyInvitation});
  EXPECT_EQ(LobbyReadText(LobbyBytesOf(got[0]), 13), "alpha");

  hub_->Closed(b.id);
  got = a.link->Take();
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyUserLeft});
}

TEST_P(LobbyHubTest, LobbiesCreatedEnteredAndClosed) {
  Client& a = InLobby("alpha");
  Client& b = InLobby("bravo");
  LobbyCreateLobbyRequest create{};
  plat::SetFieldText(create.name, "second");
  plat::SetFieldText(create.password, "secret");
  auto got = Ask(a, LobbyPacketBytes(create, kLobbyCreateLobby));
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyCreateLobbyResult});
  EXPECT_EQ(LobbyWordAt(got[0], 13), 1u);
  got = b.link->Take();
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyLobbyCreated});
  uint32_t key = LobbyWordAt(got[0], 141);
  EXPECT_EQ(LobbyWordAt(Ask(a, LobbyPacketBytes(create, kLobbyCreateLobby))[0], 13), 0u);   // name taken
  Ask(a, EnterRequest());
  EXPECT_EQ(Types(b.link->Take()), std::vector<uint32_t>{kLobbyUserLeft});

  got = Ask(b, LobbyBuildValue(kLobbyLobbyNext, 1));
  EXPECT_EQ(LobbyPacketView(LobbyBytesOf(got[0])).Field(13, 128), "second");
  EXPECT_EQ(LobbyWordAt(got[0], 141), 1u);
  EXPECT_EQ(static_cast<int32_t>(LobbyWordAt(Ask(b, LobbyBuildValue(kLobbyLobbyNext, 2))[0], 145)), -1);

  LobbyEnterLobbyRequest enter{};
  enter.key = key;
  plat::SetFieldText(enter.password, "wrong");
  EXPECT_EQ(LobbyWordAt(Ask(b, LobbyPacketBytes(enter, kLobbyEnterLobby))[0], 13), 2u);
  plat::SetFieldText(enter.password, "secret");
  EXPECT_EQ(LobbyWordAt(Ask(b, LobbyPacketBytes(enter, kLobbyEnterLobby))[0], 13), 3u);
  Ask(b, EnterRequest());
  EXPECT_EQ(Types(a.link->Take()), std::vector<uint32_t>{kLobbyUserEntered});

  // The last one out closes a lobby other than the first.
  Ask(a, LobbyBuildValue(kLobbyUserNext, 0));
  hub_->Closed(a.id);
  hub_->Closed(b.id);
  Client& c = InLobby("carol");
  EXPECT_EQ(static_cast<int32_t>(LobbyWordAt(Ask(c, LobbyBuildValue(kLobbyLobbyNext, 1))[0], 145)), -1);
}

// Made lobbies are pushed to everyone: one account makes no more than its
// share, all of them are bounded, and one nobody enters closes in time.
TEST_P(LobbyHubTest, LobbyMakingIsBoundedAndUnenteredLobbiesClose) {
  config_.lobbiesTotal = 2;
  Client& a = InLobby("alpha");
  Client& b = InLobby("bravo");
  Client& c = InLobby("carol");
  const auto make = [&](Client& who, const char* name) {
    LobbyCreateLobbyRequest create{};
    plat::SetFieldText(create.name, name);
    return WordOfType(Ask(who, LobbyPacketBytes(create, kLobbyCreateLobby)), kLobbyCreateLobbyResult, 13);
  };
  EXPECT_EQ(make(a, "one"), 1u);
  EXPECT_EQ(make(a, "two"), 0u);     // alpha's share is one
  EXPECT_EQ(make(b, "three"), 1u);
  EXPECT_EQ(make(c, "four"), 0u);    // two made lobbies stand
  b.link->Take();
  config_.lobbyEmptySeconds = 0;
  EXPECT_EQ(make(c, "five"), 1u);    // "one" and "three" stood empty: closed first
  std::vector<uint32_t> closed;
  for (const std::string& p : b.link->Take())
    if (LobbyTypeOf(p) == kLobbyLobbyClosed) closed.push_back(LobbyWordAt(p, 13));
  EXPECT_EQ(closed.size(), 2u);
}

TEST_P(LobbyHubTest, GamesListedFromTheObservedAddressAndResultsReconciled) {
  Client& host = InLobby("alpha");
  Client& joiner = InLobby("bravo");
  EXPECT_EQ(Types(Ask(joiner, LobbyBuildValue(kLobbyGameNext, 0))), std::vector<uint32_t>{kLobbyGameEntry});

  uint8_t map[kLobbyMapInfoBytes] = {};
  std::memcpy(map + kLobbyMapInfoHostName, "mallory", 7);
  std::string create = LobbyBuildCreateGame("room", "roompw", LobbyAddressMake(0x0A000005, 6200), map);
  map[kLobbyMapInfoGameType] = 2;
  map[kLobbyMapInfoFlag] = 2;
  std::string ranked = LobbyBuildCreateGame("ranked", "", LobbyAddressMake(0x0A000005, 6200), map);
  EXPECT_EQ(LobbyWordAt(Ask(host, ranked)[0], 13), 0u);   // needs ten decided games
  auto got = Ask(host, create);
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyCreateGameResult});
  EXPECT_EQ(LobbyWordAt(got[0], 13), 1u);

  got = joiner.link->Take();
  ASSERT_EQ(Types(got), (std::vector<uint32_t>{kLobbyUserLeft, kLobbyGameOpened}));
  LobbyGameEntryReply entry;
  ASSERT_TRUE(LobbyPacketLoad(LobbyBytesOf(got[1]), entry));
  EXPECT_EQ(entry.first.address[0], 127);
  EXPECT_EQ(LobbyAddressPort(entry.first), 6200);
  EXPECT_EQ(entry.second.address[0], 10);   // a private address of the host's network is listed
  // Any other address the host claims is not: joiners would be sent there.
  Client& liar = InLobby("mallory");
  const uint8_t plain[kLobbyMapInfoBytes] = {};
  Ask(liar, LobbyBuildCreateGame("bait", "", LobbyAddressMake(0xCB007109, 80), plain));
  const auto listed = [&](const char* name) {
    for (uint32_t i = 0;; ++i) {
      auto e = Ask(joiner, LobbyBuildValue(kLobbyGameNext, i));
      LobbyGameEntryReply r;
      if (e.empty() || !LobbyPacketLoad(LobbyBytesOf(e.back()), r) || r.index < 0) return LobbyGameEntryReply{};
      if (std::string(plat::FieldText(r.name)) == name) return r;
    }
  };
  const LobbyGameEntryReply bait = listed("bait");
  EXPECT_EQ(bait.second.address[0], 127);
  EXPECT_EQ(LobbyAddressPort(bait.second), 80);
  Ask(liar, LobbyBuildLeaveRoom("Korea"));   // the bait leaves the list
  joiner.link->Take();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.mapInfo) + kLobbyMapInfoHostName), "alpha");
  EXPECT_EQ(got[1].find("roompw"), std::string::npos);

  got = Ask(joiner, LobbyBuildValue(kLobbyGameNext, 0));
  EXPECT_EQ(LobbyWordAt(got[0], 173), 0u);
  uint32_t gameId = LobbyWordAt(got[0], 177);
  EXPECT_EQ(static_cast<int32_t>(LobbyWordAt(Ask(joiner, LobbyBuildValue(kLobbyGameNext, 1))[0], 173)), -1);
  Say(joiner, LobbyBuildValue(kLobbyEnteringGame, gameId));
  Client& watcher = InLobby("carol");
  Ask(watcher, LobbyBuildValue(kLobbyGameNext, 0));

  // Only the host starts it; it leaves the list.
  uint32_t tribes[8] = {};
  Say(joiner, LobbyBuildGameStarted(tribes, 2));
  EXPECT_TRUE(watcher.link->Take().empty());
  Say(host, LobbyBuildGameStarted(tribes, 2));
  got = watcher.link->Take();
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyGameClosed});

  // Each claim counts for its own player; a player not recorded claims nothing.
  Say(watcher, LobbyBuildGameResult(0, "Korea"));
  Say(host, LobbyBuildGameResult(0, "Korea"));
  Say(joiner, LobbyBuildGameResult(1, "Korea"));
  EXPECT_EQ(store_->FindAccount("alpha")->wins, 1u);
  EXPECT_EQ(store_->FindAccount("bravo")->losses, 1u);
  EXPECT_EQ(store_->FindAccount("carol")->wins, 0u);
}

// What a hostile client tried on the rankings: wins from games of its own,
// entering games it may not join, and results voided or held back.
TEST_P(LobbyHubTest, RankingsCountOnlyGamesOfTwoAccountsEnteredByTheRules) {
  Client& host = InLobby("alpha");
  Client& joiner = InLobby("bravo");
  Client& other = InLobby("carol");
  uint8_t map[kLobbyMapInfoBytes] = {};
  const uint32_t tribes[8] = {};
  const auto create = [&](Client& c, uint32_t gameType) {
    map[kLobbyMapInfoGameType] = static_cast<uint8_t>(gameType);
    map[kLobbyMapInfoFlag] = 2;
    auto got = Ask(c, LobbyBuildCreateGame("room", "", LobbyAddressMake(0x0A000005, 6200), map));
    return WordOfType(got, kLobbyCreateGameResult, 13) == 1u;
  };
  const auto gameOf = [&](Client& watcher) {
    const uint32_t id = WordOfType(Ask(watcher, LobbyBuildValue(kLobbyGameNext, 0)), kLobbyGameEntry, 177);
    watcher.link->Take();
    return id;
  };
  const auto backToLobby = [&](Client& c) {
    Ask(c, LobbyBuildLeaveRoom("Korea"));
    Ask(c, EnterRequest());
  };

  // Alone: created, started and won any number of times, nothing counts.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(create(host, 0));
    Say(host, LobbyBuildGameStarted(tribes, 2));
    Say(host, LobbyBuildGameResult(0, "Korea"));
    backToLobby(host);
  }
  EXPECT_EQ(store_->FindAccount("alpha")->wins, 0u);

  // Entering: a type-2 game needs ten decided games of the one entering, and
  // a player already in a room enters nothing else.
  for (int i = 0; i < 10; ++i) store_->AddResult("alpha", 1);
  ASSERT_TRUE(create(host, 2));
  const uint32_t ranked = gameOf(joiner);
  Say(joiner, LobbyBuildValue(kLobbyEnteringGame, ranked));
  Say(host, LobbyBuildGameStarted(tribes, 2));
  Say(host, LobbyBuildGameResult(0, "Korea"));   // the only player recorded: no ranked game
  Say(joiner, LobbyBuildGameResult(1, "Korea"));
  EXPECT_EQ(store_->FindAccount("alpha")->wins, 0u);
  EXPECT_EQ(store_->FindAccount("bravo")->losses, 0u);
  backToLobby(host);   // the refused joiner is still in the lobby

  ASSERT_TRUE(create(host, 0));
  const uint32_t game = gameOf(joiner);
  ASSERT_TRUE(create(other, 0));   // carol is in a room of her own
  Say(other, LobbyBuildValue(kLobbyEnteringGame, game));
  Say(joiner, LobbyBuildValue(kLobbyEnteringGame, game));
  Say(host, LobbyBuildGameStarted(tribes, 2));
  Say(other, LobbyBuildGameResult(0, "Korea"));
  // Bravo never reports; once the time for results is up the game settles
  // on what it has, and is gone.
  Say(host, LobbyBuildGameResult(0, "Korea"));
  EXPECT_EQ(store_->FindAccount("alpha")->wins, 0u);
  config_.gameResultSeconds = 0;
  Say(other, LobbyBuildGameResult(2, "Korea"));
  EXPECT_EQ(store_->FindAccount("alpha")->wins, 1u);
  EXPECT_EQ(store_->FindAccount("carol")->wins + store_->FindAccount("carol")->draws, 0u);
  Say(joiner, LobbyBuildGameResult(0, "Korea"));   // too late: the game is gone
  EXPECT_EQ(store_->FindAccount("bravo")->wins, 0u);
}

// A player who leaves or drops after the start leaves the others' results
// waiting for nobody; game type 4 is open to ten decided avatar games; the
// counters of the game windows carry the B counts, ranks and points.
TEST_P(LobbyHubTest, LeaversFreeTheResultsAndAvatarGamesHaveTheirOwnCounters) {
  Client& host = InLobby("alpha");
  Client& joiner = InLobby("bravo");
  Client& third = InLobby("carol");
  uint8_t map[kLobbyMapInfoBytes] = {};
  map[kLobbyMapInfoGameType] = 4;
  map[kLobbyMapInfoFlag] = 2;
  const std::string avatarGame = LobbyBuildCreateGame("room", "", LobbyAddressMake(0x0A000005, 6200), map);
  EXPECT_EQ(WordOfType(Ask(host, avatarGame), kLobbyCreateGameResult, 13), 0u);
  for (int i = 0; i < 10; ++i) store_->AddResult("alpha", i % 2, true);
  for (int i = 0; i < 10; ++i) store_->AddResult("bravo", 0, true);
  EXPECT_EQ(WordOfType(Ask(host, avatarGame), kLobbyCreateGameResult, 13), 1u);
  const uint32_t game = WordOfType(Ask(joiner, LobbyBuildValue(kLobbyGameNext, 0)), kLobbyGameEntry, 177);
  joiner.link->Take();
  Ask(third, LobbyBuildValue(kLobbyGameNext, 0));
  third.link->Take();
  Say(third, LobbyBuildValue(kLobbyEnteringGame, game));   // no avatar games yet: refused
  Say(joiner, LobbyBuildValue(kLobbyEnteringGame, game));
  const uint32_t tribes[8] = {};
  Say(host, LobbyBuildGameStarted(tribes, 2));
  Say(third, LobbyBuildGameResult(0, "Korea"));
  Say(host, LobbyBuildGameResult(0, "Korea"));
  hub_->Closed(joiner.id);   // dropped without a word: the game settles
  EXPECT_EQ(store_->FindAccount("alpha")->avatarWins, 6u);
  EXPECT_EQ(store_->FindAccount("alpha")->wins, 6u);
  EXPECT_EQ(store_->FindAccount("carol")->wins, 0u);

  // 70: A4-A6 (the games without avatars), rank A and points A; 100: B.
  auto got = Ask(host, LobbyBuildId64(kLobbyCountersRank, ""));
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyCountersRankReply});
  const LobbyCountersRankReply rank = plat::LoadRecordAt<LobbyCountersRankReply>(got[0].data());
  EXPECT_EQ(rank.a[0] + rank.a[1] + rank.a[2], 0u);
  EXPECT_EQ(rank.rank, 2);   // bravo's ten wins come first
  EXPECT_EQ(rank.points, 6u);   // the wins ranking's score: the wins
  got = Ask(host, LobbyBuildId64(kLobbyCountersB, ""));
  const LobbyCountersBReply b = plat::LoadRecordAt<LobbyCountersBReply>(got[0].data());
  EXPECT_EQ(b.b[0], 6u);
  EXPECT_EQ(b.b[1], 5u);
  EXPECT_EQ(b.points, 1u);   // the avatar ranking's score: the best level, counted from 1
  EXPECT_EQ(static_cast<int32_t>(WordOfType(Ask(third, LobbyBuildId64(kLobbyCountersRank, "")),
                                            kLobbyCountersRankReply, 25)),
            -1);   // no result yet
}

TEST_P(LobbyHubTest, ResultsCountForRecordedPlayersAndRoomsClose) {
  Client& host = InLobby("alpha");
  Client& joiner = InLobby("bravo");
  uint8_t map[kLobbyMapInfoBytes] = {};
  Ask(host, LobbyBuildCreateGame("room", "", LobbyAddressMake(0x0A000005, 6200), map));
  EXPECT_EQ(Types(joiner.link->Take()), std::vector<uint32_t>{kLobbyUserLeft});
  uint32_t gameId = LobbyWordAt(Ask(joiner, LobbyBuildValue(kLobbyGameNext, 0))[0], 177);
  Say(joiner, LobbyBuildValue(kLobbyEnteringGame, gameId));
  uint32_t tribes[8] = {};
  Say(host, LobbyBuildGameStarted(tribes, 2));
  Say(host, LobbyBuildGameResult(0, "Korea"));
  Say(joiner, LobbyBuildGameResult(1, "Korea"));
  EXPECT_EQ(store_->FindAccount("alpha")->wins, 1u);
  EXPECT_EQ(store_->FindAccount("bravo")->losses, 1u);
  auto got = Ask(host, LobbyBuildName(kLobbyCountersA, "bravo"));   // the own counters, whatever the ID
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyCountersAReply});
  EXPECT_EQ(LobbyWordAt(got[0], 13), 1u);
  EXPECT_EQ(Types(Ask(host, LobbyBuildId64(kLobbyCountersRank, ""))), std::vector<uint32_t>{kLobbyCountersRankReply});
  EXPECT_EQ(Types(Ask(host, LobbyBuildId64(kLobbyCountersB, ""))), std::vector<uint32_t>{kLobbyCountersBReply});

  // A host that leaves its room closes the game for the lists.
  Ask(host, EnterRequest());
  Ask(host, LobbyBuildCreateGame("again", "", LobbyAddressMake(0x0A000005, 6200), map));
  Ask(joiner, EnterRequest());
  Ask(joiner, LobbyBuildValue(kLobbyGameNext, 0));
  joiner.link->Take();
  got = Ask(host, LobbyBuildLeaveRoom("Korea"));
  EXPECT_EQ(Types(got), std::vector<uint32_t>{kLobbyRoomLeft});
  EXPECT_EQ(Types(joiner.link->Take()), std::vector<uint32_t>{kLobbyGameClosed});
}

TEST_P(LobbyHubTest, ProfilesFriendsAndMemosActOnTheOwnAccount) {
  Client& a = InLobby("alpha");
  Client& b = InLobby("bravo");
  LobbySaveProfileRequest save{};
  plat::SetFieldText(save.name, "bravo");   // someone else's name
  save.birthYear = 1980;
  plat::SetFieldText(save.introduction, "mine");
  Say(a, LobbyPacketBytes(save, kLobbySaveProfile));
  EXPECT_EQ(store_->FindAccount("alpha")->introduction, "mine");
  EXPECT_EQ(store_->FindAccount("bravo")->introduction, "");
  auto got = Ask(b, LobbyBuildName(kLobbyProfileAsk, "ALPHA"));
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyProfile});
  LobbyProfileReply profile;
  ASSERT_TRUE(LobbyPacketLoad(LobbyBytesOf(got[0]), profile));
  EXPECT_EQ(profile.birthYear, 1980);
  EXPECT_EQ(profile.avatarTypes[0], 3);
  EXPECT_EQ(profile.avatarTypes[1], -1);

  EXPECT_EQ(LobbyWordAt(Ask(a, LobbyBuildName(kLobbyFriendAdd, "bravo"))[0], 13), 0u);
  EXPECT_EQ(LobbyWordAt(Ask(a, LobbyBuildName(kLobbyFriendAdd, "ghost"))[0], 13), 1u);
  got = Ask(a, LobbyBuildEmpty(kLobbyFriends));
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyFriendsReply});
  EXPECT_EQ(LobbyWordAt(got[0], 13), 1u);
  EXPECT_EQ(LobbyWordAt(got[0], 17 + 32), 1u);   // online in a lobby

  LobbyMemoSendRequest memo{};
  plat::SetFieldText(memo.recipient, "bravo");
  plat::SetFieldText(memo.text, "see you");
  Say(a, LobbyPacketBytes(memo, kLobbyMemoSend));
  got = Ask(b, LobbyBuildEmpty(kLobbyMemoBox));
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyMemoBoxReply});
  ASSERT_EQ(LobbyWordAt(got[0], 13), 1u);
  uint32_t memoId = LobbyWordAt(got[0], 25);
  EXPECT_TRUE(Ask(a, LobbyBuildValue(kLobbyMemoRead, memoId)).empty());   // not alpha's memo
  Say(a, LobbyBuildValue(kLobbyMemoDelete, memoId));
  got = Ask(b, LobbyBuildValue(kLobbyMemoRead, memoId));
  ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyMemoText});
  EXPECT_EQ(LobbyReadText(LobbyBytesOf(got[0]), 13), "see you");

  got = Ask(a, LobbyPacketBytes(LobbyCatalogueRequest{}, kLobbyCatalogueAsk));
  EXPECT_EQ(Types(got), (std::vector<uint32_t>{kLobbyUnitCatalogue, kLobbyItemCatalogue}));
  EXPECT_EQ(LobbyWordAt(got[0], 17), 1u);
}

// The profile's score groups carry the counts with the place and score the
// rank lists show; an ID that begins another ranked above it is not taken
// for it, and an account without games stands in no place.
TEST_P(LobbyHubTest, ProfilesShowTheCountsWithTheRankListsPlaces) {
  Client& asker = InLobby("bravo");
  InLobby("alpha");
  InLobby("alphax");
  for (int i = 0; i < 3; ++i) store_->AddResult("alphax", 0);
  store_->AddResult("alpha", 0, true);
  store_->AddResult("alpha", 1, true);
  store_->AddResult("alpha", 2);
  struct Case {
    const char* id;
    std::array<int32_t, 3> counts, avatarCounts;
    int32_t rank, score;
  } cases[] = {
      {"alphax", {3, 0, 0}, {0, 0, 0}, 1, 3},
      {"ALPHA", {1, 1, 1}, {1, 1, 0}, 2, 1},
      {"bravo", {0, 0, 0}, {0, 0, 0}, 3, 0},
  };
  for (const Case& k : cases) {
    auto got = Ask(asker, LobbyBuildName(kLobbyProfileAsk, k.id));
    ASSERT_EQ(Types(got), std::vector<uint32_t>{kLobbyProfile}) << k.id;
    LobbyProfileReply p;
    ASSERT_TRUE(LobbyPacketLoad(LobbyBytesOf(got[0]), p));
    EXPECT_EQ(FEN_FIELD_COPY(p, countsA1), k.counts) << k.id;
    EXPECT_EQ(FEN_FIELD_COPY(p, countsB1), k.counts) << k.id;
    EXPECT_EQ(FEN_FIELD_COPY(p, countsA2), k.avatarCounts) << k.id;
    EXPECT_EQ(p.rank1, k.rank) << k.id;
    EXPECT_EQ(p.score1, k.score) << k.id;
  }
}

// What one client can heap on an account: profile fields out of their
// ranges, memos without end into another's box, friends without end.
TEST_P(LobbyHubTest, ProfilesAreRangedAndMemoBoxesAndFriendListsBounded) {
  Client& a = InLobby("alpha");
  InLobby("bravo");
  struct Case {
    int32_t birthYear, sex, location;
    bool saved;
  } cases[] = {{1980, 1, 3, true}, {-5, 1, 3, false}, {1981, -1, 3, false}, {1982, 1, 100000, false}, {99999, 0, 0, false}};
  for (const Case& c : cases) {
    LobbySaveProfileRequest save{};
    save.birthYear = c.birthYear;
    save.sex = c.sex;
    save.location = c.location;
    Say(a, LobbyPacketBytes(save, kLobbySaveProfile));
    EXPECT_EQ(store_->FindAccount("alpha")->birthYear == c.birthYear, c.saved) << c.birthYear << " " << c.sex;
  }
  LobbyMemoSendRequest memo{};
  plat::SetFieldText(memo.recipient, "bravo");
  plat::SetFieldText(memo.text, "spam");
  for (int i = 0; i < 99; ++i) store_->AddMemo("bravo", "alpha", "today", "spam");
  for (int i = 0; i < 3; ++i) Say(a, LobbyPacketBytes(memo, kLobbyMemoSend));
  EXPECT_EQ(store_->Memos("bravo").size(), 100u);
  for (int i = 0; i < 103; ++i)
    store_->CreateAccount({"friend" + std::to_string(i), "$argon2id$x", "", 0, 1990, 0, 3, "", "", std::string(1012, '\0')});
  for (int i = 0; i < 99; ++i) store_->AddFriend("alpha", "friend" + std::to_string(i));
  for (int i = 99; i < 103; ++i) Say(a, LobbyBuildName(kLobbyFriendAdd, "friend" + std::to_string(i)));
  EXPECT_EQ(store_->Friends("alpha").size(), 100u);
}

TEST_P(LobbyHubTest, MalformedStreamsCloseWithPeerOffsetAndReason) {
  struct Case {
    std::string bytes, reason;
  } cases[] = {
      {[] {
         std::string p = LobbyBuildCountry("Korea");
         p[12] ^= 1;
         return p;
       }(),
       "checksum mismatch"},
      {LobbyBuildEmpty(kLobbyEnter), "before login"},
      {[] {
         std::string p = LobbyBuildValue(kLobbyVersion, 7);
         plat::WriteLE<uint32_t>(p.data(), 5);
         return p;
       }(),
       "unexpected packet kind"},
  };
  for (const Case& k : cases) {
    Client& c = Connect();
    Say(c, LobbyBuildAfterNotice());   // 29 good bytes first
    log_.clear();
    Say(c, k.bytes);
    EXPECT_TRUE(c.link->closed) << k.reason;
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(c.link->Peer() + ": offset 29: "), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(k.reason), std::string::npos) << log_[0];
  }
  // A logged-in client hears why before the connection closes.
  Client& a = InLobby("alpha");
  Say(a, std::string(13, '\xff'));
  auto got = a.link->Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(LobbyReadChatLine(LobbyBytesOf(got[0])));
  EXPECT_TRUE(a.link->closed);
}

TEST_P(LobbyHubTest, ShutdownTellsLoggedInClientsAndClosesAll) {
  Client& a = InLobby("alpha");
  Client& b = Greeted();
  hub_->Shutdown("Server going down");
  EXPECT_EQ(LobbyReadChatLine(LobbyBytesOf(a.link->Take().at(0)))->text, "Server going down");
  EXPECT_TRUE(b.link->Take().empty());
  EXPECT_TRUE(a.link->closed);
  EXPECT_TRUE(b.link->closed);
  EXPECT_EQ(hub_->Online(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyHubTest, ::testing::Values("sqlite", "postgres"));

}  // namespace
