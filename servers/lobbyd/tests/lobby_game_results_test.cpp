// What a started game's reports count for: the rules on their own, then the
// hub playing games with clients that only say they sat in the room, that
// leave losing games without a word, and two accounts of one person.
#include "servers/lobbyd/lobby_game_results.h"

#include "platform/records/field_copy.h"
#include "servers/lobbyd/tests/lobby_hub_fixture.h"

namespace {

constexpr uint32_t kWin = 0, kLoss = 1, kDraw = 2;

TEST(LobbyGameResults, JoinersTheHostDidNotNameCountOnlyTheHostsOutcomeOrALoss) {
  using Outcomes = std::map<std::string, uint32_t>;
  struct Case {
    const char* what;
    std::set<std::string> players, named;
    uint32_t places;
    Outcomes claims;
    std::set<std::string> silent;
    Outcomes counted;
  } cases[] = {
      {"alone", {"h"}, {}, 8, {{"h", kWin}}, {}, {}},
      {"the host beats a joiner", {"h", "j"}, {}, 2, {{"h", kWin}, {"j", kLoss}}, {}, {{"h", kWin}, {"j", kLoss}}},
      {"an unnamed joiner's win over the host", {"h", "j"}, {}, 2, {{"h", kLoss}, {"j", kWin}}, {}, {{"h", kLoss}}},
      {"a named joiner's win over the host", {"h", "j"}, {"j"}, 2, {{"h", kLoss}, {"j", kWin}}, {},
       {{"h", kLoss}, {"j", kWin}}},
      {"two winners and no loser", {"h", "j"}, {"j"}, 4, {{"h", kWin}, {"j", kWin}}, {}, {}},
      {"allies beat a third", {"h", "j", "k"}, {}, 4, {{"h", kWin}, {"j", kWin}, {"k", kLoss}}, {},
       {{"h", kWin}, {"j", kWin}, {"k", kLoss}}},
      {"more entered than the map takes", {"h", "j", "x"}, {}, 2, {{"h", kWin}, {"j", kLoss}, {"x", kWin}}, {},
       {{"h", kWin}, {"j", kLoss}}},
      {"named though more entered", {"h", "j", "x"}, {"j"}, 2, {{"h", kLoss}, {"j", kWin}, {"x", kWin}}, {},
       {{"h", kLoss}, {"j", kWin}}},
      {"a draw as the host's", {"h", "j"}, {}, 2, {{"h", kDraw}, {"j", kDraw}}, {}, {{"h", kDraw}, {"j", kDraw}}},
      {"an unnamed draw beside the host's win", {"h", "j", "k"}, {}, 4, {{"h", kWin}, {"j", kDraw}, {"k", kLoss}}, {},
       {{"h", kWin}, {"k", kLoss}}},
      {"the host leaves silently, beaten by an unnamed joiner", {"h", "j"}, {}, 2, {{"j", kWin}}, {"h"}, {{"h", kLoss}}},
      {"the loser leaves silently", {"h", "j"}, {}, 2, {{"h", kWin}}, {"j"}, {{"h", kWin}, {"j", kLoss}}},
      {"the host leaves silently beaten", {"h", "j"}, {"j"}, 2, {{"j", kWin}}, {"h"}, {{"h", kLoss}, {"j", kWin}}},
      {"a silent leave in a drawn game", {"h", "j", "k"}, {}, 4, {{"h", kDraw}, {"j", kDraw}}, {"k"},
       {{"h", kDraw}, {"j", kDraw}}},
      {"everyone silent", {"h", "j"}, {}, 2, {}, {"h", "j"}, {}},
      {"a stranger's report and an unknown outcome", {"h", "j"}, {}, 2, {{"h", kWin}, {"j", 7}, {"z", kLoss}}, {}, {}},
  };
  for (const Case& c : cases) {
    LobbyPlayedGame g;
    g.host = "h";
    g.players = c.players;
    g.named = c.named;
    g.places = c.places;
    g.claims = c.claims;
    g.leftSilent = c.silent;
    EXPECT_EQ(LobbyGameResults(g), c.counted) << c.what;
  }
}

class LobbyRankedGameTest : public LobbyHubTest {
 protected:
  // A game of `type` on a map of `places` players, hosted by `host` and
  // entered (request 27 alone) by `joiners`; its id.
  uint32_t Hosted(Client& host, const std::vector<Client*>& joiners, uint8_t places = 4, uint8_t type = 0) {
    uint8_t map[kLobbyMapInfoBytes] = {};
    map[kLobbyMapInfoPlayerCount] = places;
    map[kLobbyMapInfoGameType] = type;
    Say(host, LobbyBuildCreateGame("room", "", LobbyAddressMake(0x0A000005, 6200), map));
    host.link->Take();
    Client& lister = InLobby("lister" + std::to_string(++listers_));
    Say(lister, LobbyBuildValue(kLobbyGameNext, 0));
    std::vector<std::string> got = lister.link->Take();
    EXPECT_FALSE(got.empty());
    const uint32_t id = got.empty() ? 0 : LobbyWordAt(got.back(), 177);
    hub_->Closed(lister.id);
    for (Client* j : joiners) Say(*j, LobbyBuildValue(kLobbyEnteringGame, id));
    return id;
  }
  void Start(Client& host) {
    const uint32_t tribes[8] = {};
    Say(host, LobbyBuildGameStarted(tribes, 2));
  }
  void Report(Client& c, uint32_t outcome) { Say(c, LobbyBuildGameResult(outcome, "Korea")); }
  // A game played to its reports: hosted by `host` on a map of `places` and
  // entered by the joiners, started, then the host's outcome reported and
  // each joiner's in turn.
  void Played(Client& host, uint32_t hostOutcome, const std::vector<std::pair<Client*, uint32_t>>& joiners,
              uint8_t places = 4) {
    std::vector<Client*> entering;
    for (const auto& joiner : joiners) entering.push_back(joiner.first);
    Hosted(host, entering, places);
    Start(host);
    Report(host, hostOutcome);
    for (const auto& [client, outcome] : joiners) Report(*client, outcome);
  }
  void Back(std::initializer_list<Client*> players) {
    for (Client* c : players) {
      Say(*c, EnterRequest());
      c->link->Take();
    }
  }
  std::array<uint32_t, 3> Counts(const std::string& id) {
    std::optional<LobbyAccount> a = store_->FindAccount(id);
    EXPECT_TRUE(a) << id;
    return a ? std::array<uint32_t, 3>{a->wins, a->losses, a->draws} : std::array<uint32_t, 3>{};
  }
  // Each account's wins, losses and draws.
  void ExpectCounts(const std::map<std::string, std::array<uint32_t, 3>>& counts) {
    for (const auto& [id, expected] : counts) EXPECT_EQ(Counts(id), expected) << id;
  }
  int listers_ = 0;
};

// Two accounts of one person, one hosting and one entering, claim wins as
// fast as they can; a third only enters strangers' games and claims a win
// every time; an honest joiner beats the host.
TEST_P(LobbyRankedGameTest, WinsNeedALoserATimeToBeDecidedAndTheHostsWord) {
  Client& host = InLobby("alpha");
  Client& alt = InLobby("alphb");
  for (int i = 0; i < 5; ++i) {
    Played(host, kWin, {{&alt, kWin}});
    Back({&host, &alt});
  }
  ExpectCounts({{"alpha", {0, 0, 0}}, {"alphb", {0, 0, 0}}});

  // A win with a loser beside it, but sooner than the game can decide one.
  config_.gameDrawSeconds = 3600;
  Played(host, kWin, {{&alt, kLoss}});
  Back({&host, &alt});
  ExpectCounts({{"alpha", {0, 0, 0}}, {"alphb", {0, 1, 0}}});
  config_.gameDrawSeconds = 0;

  // The stranger enters a full room of two it never sat in: only the real
  // players count. In a room with a free place its win counts only as the
  // host's own, never beside the host's loss.
  Client& joiner = InLobby("bravo");
  Client& stranger = InLobby("mallory");
  Played(host, kWin, {{&joiner, kLoss}, {&stranger, kWin}}, 2);
  Back({&host, &joiner, &stranger});
  ExpectCounts({{"alpha", {1, 0, 0}}, {"bravo", {0, 1, 0}}, {"mallory", {0, 0, 0}}});
  Played(host, kLoss, {{&joiner, kWin}, {&stranger, kWin}});
  Back({&host, &joiner, &stranger});
  ExpectCounts({{"alpha", {1, 1, 0}}, {"bravo", {0, 1, 0}}, {"mallory", {0, 0, 0}}});

  // The host asks for its joiner's statistics from the room (its "/N"): the
  // joiner sat there, and its win over the host counts.
  Hosted(host, {&joiner, &stranger});
  Say(host, LobbyBuildChatRequest({{}, "alpha> ", {}, "/stats BRAVO"}));
  Start(host);
  Report(host, kLoss);
  Report(joiner, kWin);
  Report(stranger, kWin);
  ExpectCounts({{"alpha", {1, 2, 0}}, {"bravo", {1, 1, 0}}, {"mallory", {0, 0, 0}}});
}

// A player who drops, or goes back to the lobby, from a started game
// without a report has lost it; not so when it left before the game could be
// decided, or when the game was drawn for everyone who stayed. One that
// never reports loses it when the game's time is up.
TEST_P(LobbyRankedGameTest, LeavingAStartedGameWithoutAReportLosesIt) {
  Client& host = InLobby("alpha");
  struct Case {
    const char* what;
    uint32_t drawSeconds, hostOutcome;
    bool dropped;   // else back to the lobby
    std::array<uint32_t, 3> host, leaver;
  } cases[] = {
      {"dropped", 0, kWin, true, {1, 0, 0}, {0, 1, 0}},
      {"back in the lobby", 0, kWin, false, {1, 0, 0}, {0, 1, 0}},
      {"before it could be decided", 3600, kDraw, true, {0, 0, 1}, {0, 0, 0}},
      {"drawn for the host", 0, kDraw, false, {0, 0, 1}, {0, 0, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    config_.gameDrawSeconds = c.drawSeconds;
    const std::string id = "leaver" + std::to_string(++n);
    Client& leaver = InLobby(id);
    const auto before = Counts("alpha");
    Hosted(host, {&leaver});
    Start(host);
    if (c.dropped) hub_->Closed(leaver.id);
    else Back({&leaver});
    Report(host, c.hostOutcome);
    Back({&host});
    const auto after = Counts("alpha");
    EXPECT_EQ((std::array<uint32_t, 3>{after[0] - before[0], after[1] - before[1], after[2] - before[2]}), c.host) << c.what;
    EXPECT_EQ(Counts(id), c.leaver) << c.what;
  }
  config_.gameDrawSeconds = 0;
  Client& silent = InLobby("silent");
  Hosted(host, {&silent});
  Start(host);
  Report(host, kWin);
  config_.gameResultSeconds = 0;
  Client& other = InLobby("other");
  Say(other, LobbyBuildGameResult(kWin, "Korea"));   // any report settles the games past their time
  EXPECT_EQ(Counts("silent"), (std::array<uint32_t, 3>{0, 1, 0}));
}

// An account behind more than a page of longer IDs that begin with it has
// its own place, in the counters and the profile alike; every score shown
// beside a place is the one its ranking goes by, and the rank view's guild
// column holds the player's guild.
TEST_P(LobbyRankedGameTest, PlacesScoresAndGuildsAgreeAcrossTheWindows) {
  catalogue_.guilds.resize(2);
  catalogue_.guilds[1] = LobbyGuild{"Ash", "", LobbyPlainMark(), 1, {"bobo"}};
  Client& bobo = InLobby("bobo");
  for (int i = 10; i < 30; ++i) {
    InLobby("bobo" + std::to_string(i));
    store_->AddResult("bobo" + std::to_string(i), kWin);
  }
  store_->AddResult("bobo", kWin);
  store_->AddResult("bobo", kDraw);
  store_->AddResult("bobo", kLoss);
  for (int i = 10; i < 30; ++i) store_->AddResult("bobo" + std::to_string(i), kDraw);   // level with bobo
  for (int i = 10; i < 30; ++i) store_->AddResult("bobo" + std::to_string(i), kWin);    // and ahead of it

  auto got = Ask(bobo, LobbyBuildId64(kLobbyCountersRank, ""));
  ASSERT_EQ(got.size(), 1u);
  const LobbyCountersRankReply counters = plat::LoadRecordAt<LobbyCountersRankReply>(got[0].data());
  EXPECT_EQ(counters.rank, 21);
  EXPECT_EQ(counters.points, 1u);

  got = Ask(bobo, LobbyBuildName(kLobbyProfileAsk, "bobo"));
  ASSERT_EQ(got.size(), 1u);
  LobbyProfileReply profile;
  ASSERT_TRUE(LobbyPacketLoad(LobbyBytesOf(got[0]), profile));
  EXPECT_EQ(profile.rank1, 21);
  EXPECT_EQ(profile.score1, 1);

  LobbyRankPageRequest page{};
  page.first = 16;
  got = Ask(bobo, LobbyPacketBytes(page, kLobbyRankPage));
  ASSERT_EQ(got.size(), 1u);
  const LobbyRankPageReply ranks = plat::LoadRecordAt<LobbyRankPageReply>(got[0].data());
  const LobbyRankRow& line = ranks.rows[21 - 1 - 16];
  EXPECT_EQ(plat::FieldText(line.name), "bobo");
  EXPECT_EQ(line.number, 1);
  EXPECT_EQ(plat::FieldText(line.shortText), "Ash");
  EXPECT_EQ(line.percentage, 33);
  EXPECT_EQ(plat::FieldText(ranks.rows[0].shortText), "");   // bobo26: no guild

  // The avatar ranking goes by the best level: the avatar counters' score.
  got = Ask(bobo, LobbyBuildId64(kLobbyCountersB, ""));
  ASSERT_EQ(got.size(), 1u);
  const LobbyCountersBReply avatars = plat::LoadRecordAt<LobbyCountersBReply>(got[0].data());
  EXPECT_EQ(avatars.points, 1u);
  EXPECT_EQ(avatars.rank, profile.rank2);
  EXPECT_EQ(profile.score2, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyRankedGameTest, ::testing::Values("sqlite", "postgres"));

}  // namespace
