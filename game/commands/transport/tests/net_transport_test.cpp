// The transport on a manual clock, its machines in this process: the lead,
// the windows' order, gaps, duplicates and wrap, resends, the wait for a
// silent player with its credit and the drop that ends it, the checks of
// who sent what, checksum mismatches, and whole games through a lossy shim.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/commands/transport/net_messages.h"
#include "game/commands/transport/shim_carrier.h"
#include "game/commands/transport/tests/test_seats.h"

namespace transport_test {
namespace {

// Keeps every send, for the tests that look at what went out.
class RecordingCarrier final : public NetCarrier {
 public:
  int32_t Send(uint32_t mask, const uint8_t* data, uint32_t size) override {
    for (uint32_t off = 0; off + 36 <= size; off += 36) {
      CommandRecord r;
      std::memcpy(&r, data + off, 36);
      sent.push_back({mask, r});
    }
    return 0;
  }
  struct Sent {
    uint32_t mask;
    CommandRecord record;
  };
  std::vector<Sent> sent;
  std::vector<Sent> Code(uint32_t code) const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.record.code == code) out.push_back(s);
    return out;
  }
};

CommandRecord Rec(uint32_t player, uint32_t sequence, uint32_t code = CMD_UNIT_ORDER, uint32_t a1 = 0,
                  uint32_t a2 = 0) {
  return NetRecord(sequence, player, code, a1, a2);
}

std::vector<uint8_t> Bytes(const CommandRecord& r) {
  const auto* b = reinterpret_cast<const uint8_t*>(&r);
  return {b, b + sizeof r};
}

// One seat of a game whose sends are recorded, its network started unless
// asked not to.
struct OneSeat {
  OneSeat(uint32_t local, uint32_t players, bool start = true) : seat(local, players, clock) {
    seat.transport.SetCarrier(&carrier);
    if (start) seat.StartNetwork();
  }
  // One message of a single record from player `from`.
  void Arrive(const CommandRecord& r, uint32_t from) { seat.transport.Dispatch(Bytes(r).data(), 36, from); }
  plat::ManualClock clock;
  RecordingCarrier carrier;
  Seat seat;
};

// Seats 0 .. n-1 of one game on one hub and one clock; the seat `late`
// starts its network when the test says.
struct Game {
  Game(uint32_t n, ShimFaults faults = {}, uint32_t late = 8) : hub(faults) {
    for (uint32_t p = 0; p < n; ++p) {
      seats.push_back(std::make_unique<Seat>(p, n, clock));
      seats.back()->transport.SetCarrier(&hub.CarrierOf(p));
    }
    for (uint32_t p = 0; p < n; ++p)
      if (p != late) seats[p]->StartNetwork();
  }
  // Frames of every seat, 5 ms apart, until each live seat reaches `ticks`
  // or `frames` run out; false when they ran out.
  bool RunTo(uint32_t ticks, uint32_t frames = 200000, uint32_t skip = 8) {
    for (uint32_t f = 0; f < frames; ++f) {
      bool done = true;
      for (uint32_t i = 0; i < seats.size(); ++i) {
        if (i == skip || seats[i]->types[i] == PLAYER_GONE || seats[i]->quit) continue;
        if (seats[i]->tick < ticks) {
          seats[i]->Frame();
          done = false;
        } else {
          hub.Deliver(i, seats[i]->transport);  // still answers the others
        }
      }
      if (done) return true;
      clock.Advance(5);
    }
    return false;
  }
  plat::ManualClock clock{1000};
  ShimHub hub;
  std::vector<std::unique_ptr<Seat>> seats;
};

TEST(NetTransport, ACommandRunsSixTicksOnEverywhereAndAloneInItsOwnTick) {
  Game g(3);
  for (auto& s : g.seats) s->commandEvery = 5;
  ASSERT_TRUE(g.RunTo(60));
  uint32_t commands = 0;
  for (const Executed& e : g.seats[0]->log) {
    if (e.code != CMD_UNIT_ORDER) continue;
    ++commands;
    EXPECT_EQ(e.tick, e.a1 + 1 + NET_LEAD) << "issued in tick " << e.a1 << " by " << e.player;
  }
  EXPECT_GT(commands, 20u);
  EXPECT_EQ(LogOf(*g.seats[1]), LogOf(*g.seats[0]));
  EXPECT_EQ(LogOf(*g.seats[2]), LogOf(*g.seats[0]));

  // Alone: no lead, the record issued in a frame runs in that frame's tick.
  plat::ManualClock clock;
  Seat alone(0, 1, clock, false);
  alone.transport.WindowsClear();
  alone.transport.SetLead(0);
  ASSERT_TRUE(alone.Frame());
  CommandRecord r{};
  r.code = CMD_UNIT_ORDER;
  r.args[0] = 77;
  alone.transport.Issue(r);
  ASSERT_TRUE(alone.Frame());
  ASSERT_GE(alone.log.size(), 3u);
  EXPECT_EQ(alone.log[1].code, CMD_UNIT_ORDER);
  EXPECT_EQ(alone.log[1].tick, 2u);
  EXPECT_EQ(alone.log[2].code, CMD_SYNC);
}

TEST(NetTransport, AGapAsksOnceAndTheMissingRecordFillsTheWindowInOneStore) {
  OneSeat one(1, 2);
  Seat& seat = one.seat;
  RecordingCarrier& carrier = one.carrier;
  ASSERT_EQ(seat.transport.Window(0).nextExpected, 6u);
  one.Arrive(Rec(0, 7), 0);
  one.Arrive(Rec(0, 8), 0);
  const auto asked = carrier.Code(CMD_RESEND_REQUEST);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].mask, 1u);
  EXPECT_EQ(asked[0].record.sequence, 6u);
  EXPECT_EQ(asked[0].record.args[1], 6u);
  EXPECT_EQ(asked[0].record.args[0], 1u);  // the asker
  EXPECT_EQ(asked[0].record.player, 0u);   // whose records
  one.Arrive(Rec(0, 6), 0);
  EXPECT_EQ(seat.transport.Window(0).nextExpected, 9u);
  EXPECT_EQ(seat.transport.Window(0).resendPending, 0u);

  // Duplicates of stored and of taken records change nothing.
  CommandRecord out;
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(seat.transport.WindowTake(0, &out));
  EXPECT_EQ(out.sequence, 6u);
  one.Arrive(Rec(0, 6, CMD_RENAME), 0);
  one.Arrive(Rec(0, 7, CMD_RENAME), 0);
  ASSERT_TRUE(seat.transport.WindowTake(0, &out));
  EXPECT_EQ(out.sequence, 7u);
  EXPECT_EQ(out.code, CMD_UNIT_ORDER);
  EXPECT_EQ(seat.transport.counts().duplicates, 2u);
  EXPECT_EQ(carrier.Code(CMD_RESEND_REQUEST).size(), 1u);
}

TEST(NetTransport, TheWindowWrapsWithoutLossAndRefusesWhatWouldOverwriteUntakenRecords) {
  OneSeat one(1, 2, false);
  Seat& seat = one.seat;
  seat.transport.WindowsClear();
  uint32_t next = 0, taken = 0;
  CommandRecord out;
  for (int round = 0; round < 6; ++round) {
    // Nearly a whole window ahead of the reads, then all read back.
    for (int i = 0; i < 2000; ++i, ++next) seat.transport.WindowStore(Rec(0, next, CMD_UNIT_ORDER, next));
    const uint32_t far = taken + NET_WINDOW_SLOTS;
    one.Arrive(Rec(0, far, CMD_RENAME), 0);
    while (seat.transport.WindowTake(0, &out)) {
      ASSERT_EQ(out.sequence, taken);
      ASSERT_EQ(out.args[0], taken);
      ++taken;
    }
  }
  EXPECT_EQ(taken, 12000u);
  EXPECT_EQ(seat.transport.counts().outOfWindow, 6u);
}

TEST(NetTransport, ASilentPlayerIsAskedForThenWaitedForWithItsCreditAndDroppedByVotes) {
  Game g(3);
  ASSERT_TRUE(g.RunTo(20));
  g.hub.Silence(2);
  Seat& s0 = *g.seats[0];
  // Seats 0 and 1 run on until they wait for seat 2.
  for (int f = 0; f < 40; ++f) {
    s0.Frame();
    g.seats[1]->Frame();
  }
  const uint32_t held = s0.tick;
  auto* carrier = new RecordingCarrier;  // what seat 0 sends from here on
  std::unique_ptr<RecordingCarrier> own(carrier);
  s0.transport.SetCarrier(carrier);
  std::vector<uint32_t> asked;
  const uint32_t start = g.clock.Peek();
  for (uint32_t ms = 0; ms <= 3000; ms += 10) {
    EXPECT_FALSE(s0.Frame());
    for (const auto& sent : carrier->Code(CMD_RESEND_REQUEST))
      if (sent.record.player == 2 && (asked.empty() || asked.back() != g.clock.Peek() - start)) asked.push_back(g.clock.Peek() - start);
    carrier->sent.clear();
    if (ms == 990) {
      EXPECT_EQ(s0.pageOpens, 0u);
    }
    g.clock.Advance(10);
  }
  EXPECT_EQ(s0.tick, held);
  EXPECT_EQ(s0.pageOpens, 1u);
  ASSERT_GE(asked.size(), 4u);
  EXPECT_GT(asked[0], 700u);
  EXPECT_LE(asked[0], 720u);
  for (size_t i = 1; i < asked.size(); ++i) EXPECT_NEAR(asked[i] - asked[i - 1], 710, 10);
  EXPECT_LT(s0.transport.Credit(2), NET_CREDIT_START);
  EXPECT_GT(s0.transport.Credit(2), NET_CREDIT_START - 3000);
  EXPECT_EQ(s0.transport.Credit(1), s0.transport.Credit(0));
  EXPECT_FALSE(s0.transport.WaitingAtNoCredit(2));

  // Until the credit is used up no vote goes out.
  s0.transport.SetCarrier(&g.hub.CarrierOf(0));
  g.seats[1]->transport.Vote(1u << 2);
  EXPECT_EQ(g.seats[1]->transport.VotedBy(1), 0u);
  EXPECT_EQ(s0.types[2], PLAYER_HUMAN);
  for (uint32_t ms = 0; ms < 24000; ms += 100) {
    for (int i = 0; i < 2; ++i) g.seats[i]->Frame();
    g.clock.Advance(100);
  }
  EXPECT_EQ(s0.transport.Credit(2), 0);
  EXPECT_TRUE(s0.transport.WaitingAtNoCredit(2));
  // Three humans: one vote is half (3 / 2); the decider, seat 0, cuts once
  // both have claimed, and the drop runs in one tick on both.
  for (int i = 0; i < 2; ++i) g.seats[i]->transport.Vote(1u << 2);
  ASSERT_TRUE(g.RunTo(held + 30, 10000, 2));
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(g.seats[i]->drops.size(), 1u) << i;
    EXPECT_EQ(g.seats[i]->drops[0].victim, 2u);
  }
  EXPECT_EQ(g.seats[0]->drops[0].tick, g.seats[1]->drops[0].tick);
  EXPECT_EQ(LogOf(*g.seats[0]), LogOf(*g.seats[1]));
}

// The room resets the timeouts before the game's set-up gives the players
// their types (here every slot still a human of the last game's kind): the
// players at the start are those of the first tick. Two players: the one
// left alone votes the silent one out by itself and goes on.
TEST(NetTransport, ThePlayersCountedForTheVotesAreThoseOfTheFirstTick) {
  Game g(2, {}, 0);
  Seat& s0 = *g.seats[0];
  for (int32_t& type : s0.types) type = PLAYER_HUMAN;
  s0.StartNetwork();
  for (uint32_t p = 2; p < 8; ++p) s0.types[p] = PLAYER_GONE;
  ASSERT_TRUE(g.RunTo(20));
  g.hub.Silence(1);
  for (uint32_t ms = 0; ms < 27000; ms += 100) {
    s0.Frame();
    g.clock.Advance(100);
  }
  const uint32_t held = s0.tick;
  ASSERT_TRUE(s0.transport.WaitingAtNoCredit(1));
  s0.transport.Vote(1u << 1);
  ASSERT_TRUE(g.RunTo(held + 30, 10000, 1)) << "seat 0 stayed at tick " << s0.tick;
  ASSERT_EQ(s0.drops.size(), 1u);
  EXPECT_EQ(s0.drops[0].victim, 1u);
  EXPECT_EQ(s0.types[1], PLAYER_GONE);
}

// Seat 2's records stop reaching the others while theirs still reach it.
// The others wait it out, vote and cut it; seat 2 runs on with their records
// while its own past the cut run nowhere, so it must not compare its stale
// sums with theirs (it would drop them for mismatches first). It may have
// run its own records past the cut before it learned of it (it is not
// asked where it stands); its drop then executes there at once and ends its
// game there.
TEST(NetTransport, ASeatTheOthersCutLeavesThemAllAtItsCutAndComparesNothingMore) {
  Game g(3);
  ASSERT_TRUE(g.RunTo(20));
  g.hub.Sever(2, 0);
  g.hub.Sever(2, 1);
  for (uint32_t ms = 0; ms < 27000; ms += 100) {
    for (auto& seat : g.seats) seat->Frame();
    g.clock.Advance(100);
  }
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(g.seats[i]->transport.WaitingAtNoCredit(2)) << i;
  for (int i = 0; i < 2; ++i) g.seats[i]->transport.Vote(1u << 2);
  const uint32_t held = g.seats[0]->tick;
  ASSERT_TRUE(g.RunTo(held + 30, 10000));
  Seat& cut = *g.seats[2];
  // Its drop, in its own name, is the one record there that no window held.
  ASSERT_EQ(cut.extras.size(), 1u);
  EXPECT_EQ(cut.extras[0].player, 2u);
  EXPECT_EQ(cut.extras[0].args[1], 2u);
  ASSERT_EQ(cut.drops.size(), 1u);
  EXPECT_EQ(cut.drops[0].victim, 2u);
  EXPECT_GE(cut.drops[0].tick, g.seats[0]->drops.at(0).tick);
  EXPECT_TRUE(cut.quit);
  EXPECT_EQ(cut.types[0], PLAYER_GONE);
  EXPECT_EQ(cut.types[1], PLAYER_GONE);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(g.seats[i]->drops.size(), 1u) << i;
    EXPECT_EQ(g.seats[i]->drops[0].victim, 2u) << i;
    EXPECT_FALSE(g.seats[i]->quit) << i;
  }
  EXPECT_EQ(LogOf(*g.seats[0]), LogOf(*g.seats[1]));
}

// A player's last records reached some machines and not others. Waiting
// machines get them from one another, so a drop decided by votes cuts where
// every machine can follow; a machine lacking records up to a cut gets them
// from the decider, or from another machine when the decider is lost too
// before its drop could execute (its cut is void and decided again).
TEST(NetTransport, AGonePlayersRecordsComeFromTheOthersUpToTheCut) {
  struct Case {
    const char* name;
    uint32_t seats, lacking;
    bool byVotes, deciderLostToo;
  };
  for (const Case& c : {Case{"lost, another lacks", 3, 1, false, false}, Case{"lost, the decider lacks", 3, 0, false, false},
                        Case{"lost, the decider lacks, four seats", 4, 0, false, false},
                        Case{"voted, the decider lacks", 3, 0, true, false},
                        Case{"lost, the decider lost too", 4, 2, false, true}}) {
    SCOPED_TRACE(c.name);
    const uint32_t victim = c.seats - 1;
    Game g(c.seats);
    for (auto& s : g.seats) s->commandEvery = c.seats;
    ASSERT_TRUE(g.RunTo(30));
    // The victim's records stop reaching one machine, then it falls silent.
    g.hub.Sever(victim, c.lacking);
    for (int f = 0; f < 200; ++f) {
      for (auto& s : g.seats) s->Frame();
      g.clock.Advance(5);
    }
    g.hub.Silence(victim);
    uint32_t gone = 1u << victim;
    if (c.byVotes) {
      for (uint32_t ms = 0; ms < 30000; ms += 100) {
        for (uint32_t i = 0; i < victim; ++i) g.seats[i]->Frame();
        g.clock.Advance(100);
      }
      for (uint32_t i = 0; i < victim; ++i) g.seats[i]->transport.Vote(1u << victim);
    } else {
      for (uint32_t i = 0; i < victim; ++i) g.seats[i]->transport.PlayerLost(victim);
    }
    if (c.deciderLostToo) {
      // The decider sends its drop and is lost before anyone executes it.
      g.seats[0]->Frame();
      g.hub.Silence(0);
      gone |= 1;
      for (uint32_t i = 1; i < victim; ++i) g.seats[i]->transport.PlayerLost(0);
    }
    const uint32_t from = g.seats[1]->tick, to = from + 40;
    for (uint32_t f = 0; f < 40000; ++f) {
      bool done = true;
      for (uint32_t i = 0; i < c.seats; ++i) {
        if ((gone >> i & 1) != 0) continue;
        if (g.seats[i]->tick < to) done = false;
        g.seats[i]->Frame();
      }
      if (done) break;
      g.clock.Advance(5);
    }
    const auto upTo = [&](const Seat& s) {
      std::vector<Executed> log = LogOf(s);
      std::erase_if(log, [&](const Executed& e) { return e.tick > to; });
      return log;
    };
    uint64_t relayed = 0;
    for (uint32_t i = 0; i < c.seats; ++i) {
      relayed += g.seats[i]->transport.counts().relayed;
      if ((gone >> i & 1) != 0) continue;
      EXPECT_GE(g.seats[i]->tick, to) << "seat " << i << " still waits";
      EXPECT_EQ(g.seats[i]->types[victim], PLAYER_GONE) << i;
      EXPECT_EQ(g.seats[i]->transport.counts().falseSender, 0u) << i;
      EXPECT_EQ(upTo(*g.seats[i]), upTo(*g.seats[1])) << i;
    }
    EXPECT_GT(relayed, 0u);
  }
}

// A machine cut off from all the others at once (its session lost) decides
// each drop itself instead of waiting for a lost decider, and plays on.
TEST(NetTransport, PlayersLostTogetherAreEachDroppedByTheFirstOneLeft) {
  Game g(3);
  ASSERT_TRUE(g.RunTo(20));
  g.hub.Silence(2);
  Seat& s2 = *g.seats[2];
  s2.transport.PlayerLost(0);
  s2.transport.PlayerLost(1);
  for (uint32_t f = 0; f < 20000 && s2.tick < 60; ++f) {
    s2.Frame();
    g.clock.Advance(5);
  }
  EXPECT_EQ(s2.tick, 60u);
  ASSERT_EQ(s2.drops.size(), 2u);
  EXPECT_EQ(s2.drops[0].tick, s2.drops[1].tick);
}

// A cut follows only from votes stored in sequence, each voter's own, that
// reach half the players still in (a stored leave lowers that count); a
// decision that names voters whose votes are missing, too few of them, or
// the victim itself changes nothing until the votes it names are here.
TEST(NetTransport, ADecisionCutsOnlyOnceTheVotesItNamesAreStoredAndEnough) {
  struct Step {
    uint32_t player;
    uint32_t a1, a2, a3, a4;
    uint32_t code = CMD_DROP_NOTICE;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool cut;
  };
  const auto vote = [](uint32_t voter, uint32_t mask) { return Step{voter, DROP_VOTE, 0, 0, mask}; };
  const auto decide = [](uint32_t maker, uint32_t victim, uint32_t voters) {
    return Step{maker, DROP_DECIDED, victim, 40, voters};
  };
  const Step leave4{4, 0, 0, 0, 0, CMD_LEAVE};
  const Step leave3{3, 0, 0, 0, 0, CMD_LEAVE};
  for (const Case& c : std::vector<Case>{
           {"no voters named", {decide(1, 2, 0)}, false},
           {"a named voter never voted", {vote(1, 1u << 2), decide(1, 2, 0b11010)}, false},
           {"too few of five", {vote(1, 1u << 2), decide(1, 2, 1u << 1)}, false},
           {"the victim votes for itself", {vote(1, 1u << 2), vote(2, 1u << 2), decide(1, 2, 0b110)}, false},
           {"two of five, votes after the decision", {decide(1, 2, 0b1010), vote(1, 1u << 2), vote(3, 1u << 2)}, true},
           {"one of three after two leaves", {leave4, leave3, vote(1, 1u << 2), decide(1, 2, 1u << 1)}, true},
           {"one of five after one leave", {leave4, vote(1, 1u << 2), decide(1, 2, 1u << 1)}, false},
       }) {
    SCOPED_TRACE(c.name);
    OneSeat one(0, 5);
    uint32_t next[8] = {6, 6, 6, 6, 6, 6, 6, 6};
    for (const Step& st : c.steps) {
      CommandRecord r = NetRecord(next[st.player]++, st.player, st.code, st.a1, st.a2, st.a3, st.a4);
      one.Arrive(r, st.player);
    }
    uint32_t last = 0;
    EXPECT_EQ(one.seat.transport.Cut(2, &last), c.cut);
    if (c.cut) EXPECT_EQ(last, 40u);
  }
}

// A player leaves: the others acknowledge and give its slot up, and then
// answer it no more (here the first ends its game at once, as its outcome
// page holds it). The leaver has the others' records up to their
// acknowledgements and ends on them, waiting for nothing more.
TEST(NetTransport, ALeaverEndsOnTheAcknowledgementsOfMachinesThatNoLongerAnswerIt) {
  Game g(3);
  ASSERT_TRUE(g.RunTo(30));
  Seat &first = *g.seats[0], &second = *g.seats[1], &leaver = *g.seats[2];
  leaver.Leave();
  for (int f = 0; f < 4000 && !leaver.quit; ++f) {
    if (first.types[2] != PLAYER_GONE) first.Frame();
    second.Frame();
    leaver.Frame();
    g.clock.Advance(5);
  }
  EXPECT_EQ(first.types[2], PLAYER_GONE);
  EXPECT_TRUE(leaver.quit) << "the leaver stayed at tick " << leaver.tick << ", its waiting page opened "
                           << leaver.pageOpens << " times";
  EXPECT_EQ(leaver.pageOpens, 0u);
}

// A machine asked to hand on a player's records may do so only while the
// wait it was asked for lasts: after the gap closed, a record in that
// player's name from it is refused.
TEST(NetTransport, ARelaysPermissionEndsWhenTheGapItWasAskedForCloses) {
  Game g(3);
  ASSERT_TRUE(g.RunTo(20));
  g.hub.Sever(2, 0);
  for (int f = 0; f < 400; ++f) {
    for (auto& s : g.seats) s->Frame();
    g.clock.Advance(5);
  }
  ASSERT_GT(g.seats[1]->transport.counts().relayed, 0u);
  g.hub.Sever(2, 0, false);
  ASSERT_TRUE(g.RunTo(g.seats[0]->tick + 40));
  Seat& s0 = *g.seats[0];
  EXPECT_FALSE(s0.transport.Waited(2));
  const uint32_t ahead = s0.transport.Window(2).nextExpected + 3;
  const CommandRecord forged = NetRecord(ahead, 2, CMD_UNIT_ORDER, 7);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&forged);
  g.hub.Inject(0, 1, std::vector<uint8_t>(bytes, bytes + sizeof forged));
  g.hub.Deliver(0, s0.transport);
  EXPECT_EQ(s0.transport.Window(2).received[ahead % NET_WINDOW_SLOTS], 0u);
}

TEST(NetTransport, APlayerThatDropsOutIsDroppedEverywhereInTheSameTick) {
  Game g(4);
  for (auto& s : g.seats) s->commandEvery = 3;
  ASSERT_TRUE(g.RunTo(30));
  // Seat 2 says it drops out, then falls silent: the others go on without
  // it, dropping it in one tick, with no wait for its credit.
  const CommandRecord out = NetRecord(0, 2, CMD_DROP_NOTICE, DROP_NOTICE, 0, 0, 2);
  g.seats[2]->transport.SendAll(&out, sizeof out);
  g.hub.Silence(2);
  ASSERT_TRUE(g.RunTo(90, 20000, 2));
  std::vector<uint32_t> at;
  for (uint32_t i : {0u, 1u, 3u}) {
    ASSERT_EQ(g.seats[i]->drops.size(), 1u) << i;
    EXPECT_EQ(g.seats[i]->drops[0].victim, 2u);
    at.push_back(g.seats[i]->drops[0].tick);
  }
  EXPECT_EQ(at[0], at[1]);
  EXPECT_EQ(at[0], at[2]);
  EXPECT_EQ(LogOf(*g.seats[1]), LogOf(*g.seats[0]));
  EXPECT_EQ(LogOf(*g.seats[3]), LogOf(*g.seats[0]));
  // A mismatch notice (naming another player) still changes nothing here.
  const uint64_t ignored = g.seats[0]->transport.counts().noticesIgnored;
  const CommandRecord mismatch = NetRecord(0, 1, CMD_DROP_NOTICE, DROP_NOTICE, 5, 6, 0);
  g.seats[0]->transport.Dispatch(reinterpret_cast<const uint8_t*>(&mismatch), sizeof mismatch, 1);
  EXPECT_EQ(g.seats[0]->transport.counts().noticesIgnored, ignored + 1);
}

// A seat that starts its game late: the others' first records, and their
// answers to its requests, come while it empties and primes its windows.
// Their checksums are kept with the records, so every tick compares the
// same ticks' sums and nobody is dropped.
TEST(NetTransport, RecordsThatComeWhileTheWindowsArePrimedKeepTheirChecksums) {
  for (const bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "the others' first six came too" : "only their first tick came");
    Game g(3, {}, 2);
    for (auto& s : g.seats) s->commandEvery = 3;
    for (uint32_t i = 0; i < 2; ++i) ASSERT_TRUE(g.seats[i]->Frame());
    Seat& late = *g.seats[2];
    late.transport.WindowsReset();
    g.hub.Deliver(2, late.transport);  // the others' tick 1: a gap, asked for
    if (answered) {
      for (uint32_t i = 0; i < 2; ++i) g.hub.Deliver(i, g.seats[i]->transport);
      g.hub.Deliver(2, late.transport);
      ASSERT_EQ(late.transport.Window(0).nextExpected, NET_LEAD + 1);
    }
    late.transport.WindowsPrime();
    late.transport.TimeoutsReset();
    EXPECT_EQ(late.transport.HistoryCount(0), NET_LEAD + 1);
    ASSERT_TRUE(g.RunTo(60));
    for (auto& s : g.seats) EXPECT_TRUE(s->drops.empty());
    EXPECT_EQ(LogOf(late), LogOf(*g.seats[0]));
    EXPECT_EQ(LogOf(*g.seats[1]), LogOf(*g.seats[0]));
  }
}

TEST(NetTransport, CreditGrowsTenASyncUpToItsCap) {
  OneSeat one(0, 2);
  Seat& seat = one.seat;
  for (int i = 0; i < 3; ++i) seat.transport.SyncCommand(Rec(1, 0, CMD_SYNC));
  EXPECT_EQ(seat.transport.Credit(1), NET_CREDIT_START + 30);
  for (int i = 0; i < 2000; ++i) seat.transport.SyncCommand(Rec(1, 0, CMD_SYNC));
  EXPECT_EQ(seat.transport.Credit(1), NET_CREDIT_CAP);
}

TEST(NetTransport, ResendRequestsAreAnsweredWithWhatIsStoredOrNothingNewer) {
  OneSeat one(0, 2);
  Seat& seat = one.seat;
  RecordingCarrier& carrier = one.carrier;
  for (int i = 0; i < 10; ++i) seat.transport.Issue(Rec(0, 0, CMD_UNIT_ORDER, i));  // sequences 6-15
  CommandRecord ask = Rec(0, 12, CMD_RESEND_REQUEST, 1, NET_ALL_SEQUENCES);
  one.Arrive(ask, 1);
  ASSERT_EQ(carrier.sent.size(), 4u);  // 12 .. 15, not past the last
  EXPECT_EQ(carrier.sent.front().record.sequence, 12u);
  EXPECT_EQ(carrier.sent.back().record.sequence, 15u);
  EXPECT_EQ(carrier.sent.back().mask, 2u);
  carrier.sent.clear();
  ask.sequence = 16;
  one.Arrive(ask, 1);
  ASSERT_EQ(carrier.sent.size(), 1u);
  EXPECT_EQ(carrier.sent[0].record.code, CMD_NOTHING_NEWER);
  EXPECT_EQ(carrier.sent[0].record.player, 0u);

  // The answer lets the asker ask again: its pending request is cleared.
  OneSeat asker(1, 2);
  asker.Arrive(Rec(0, 9), 0);
  EXPECT_EQ(asker.seat.transport.Window(0).resendPending, 1u);
  asker.Arrive(carrier.sent[0].record, 0);
  EXPECT_EQ(asker.seat.transport.Window(0).resendPending, 0u);
}

TEST(NetTransport, StrangersFalseSendersAndMalformedMessagesChangeNothing) {
  OneSeat one(0, 3);
  Seat& seat = one.seat;
  RecordingCarrier& carrier = one.carrier;
  const auto r = Bytes(Rec(1, 6));
  seat.transport.Dispatch(r.data(), 36, 8);  // no player's address
  seat.transport.Dispatch(r.data(), 36, 2);  // player 2 speaking for 1
  CommandRecord ask = Rec(0, 0, CMD_RESEND_REQUEST, 1, 5);
  one.Arrive(ask, 2);  // asks in player 1's name
  CommandRecord shortRecord = Rec(1, 6);
  shortRecord.length = 0;
  one.Arrive(shortRecord, 1);
  seat.transport.Dispatch(r.data(), 35, 1);
  // A text line whose lengths reach past the message.
  std::vector<uint8_t> text = {0, 0, 0, 0, 1, 2, 3, 200, 'a', 'b'};
  seat.transport.Dispatch(text.data(), static_cast<uint32_t>(text.size()), 1);
  EXPECT_EQ(seat.transport.Window(1).nextExpected, 6u);
  EXPECT_TRUE(carrier.sent.empty());
  const auto c = seat.transport.counts();
  EXPECT_EQ(c.strangers, 1u);
  EXPECT_EQ(c.falseSender, 2u);
  EXPECT_EQ(c.malformed, 3u);

  // Two records and a well-formed line in one message: all three taken; the
  // line reaches the game thread only between ticks.
  std::vector<uint8_t> both = Bytes(Rec(1, 6));
  const auto second = Bytes(Rec(1, 7));
  both.insert(both.end(), second.begin(), second.end());
  const std::vector<uint8_t> line = {0, 0, 0, 0, 9, 9, 9, 2, 'A', 0, 8, 8, 8, 3, 'h', 'i', 0};
  both.insert(both.end(), line.begin(), line.end());
  seat.transport.Dispatch(both.data(), static_cast<uint32_t>(both.size()), 1);
  EXPECT_EQ(seat.transport.Window(1).nextExpected, 8u);
  EXPECT_TRUE(seat.lines.empty());
  seat.transport.DrainArrivals();
  ASSERT_EQ(seat.lines.size(), 1u);
  EXPECT_EQ(seat.lines[0].size(), line.size() - 4);
}

TEST(NetTransport, AMismatchMakesBothSidesDropEachOtherInTheSameTick) {
  Game g(4);
  for (auto& s : g.seats) s->commandEvery = 3;
  g.seats[2]->skewFrom = 40;
  ASSERT_TRUE(g.RunTo(120));
  std::vector<uint32_t> at;
  for (uint32_t i : {0u, 1u, 3u}) {
    ASSERT_EQ(g.seats[i]->drops.size(), 1u) << i;
    EXPECT_EQ(g.seats[i]->drops[0].victim, 2u);
    at.push_back(g.seats[i]->drops[0].tick);
    ASSERT_EQ(g.seats[i]->extras.size(), 1u);  // kept for the replay
  }
  EXPECT_EQ(at[0], at[1]);
  EXPECT_EQ(at[0], at[2]);
  EXPECT_EQ(LogOf(*g.seats[1]), LogOf(*g.seats[0]));
  EXPECT_EQ(LogOf(*g.seats[3]), LogOf(*g.seats[0]));
  // Seat 2 dropped all three.
  EXPECT_EQ(g.seats[2]->drops.size(), 3u);
}

TEST(NetTransport, GamesThroughALossyShimExecuteTheSameRecordsEverywhere) {
  struct Case {
    uint32_t seats, loss, duplicate, reorder;
  };
  for (const Case c : {Case{2, 0, 0, 0}, Case{4, 20, 10, 30}, Case{8, 10, 5, 20}}) {
    Game g(c.seats, ShimFaults{c.loss, c.duplicate, c.reorder, 7 + c.seats});
    for (auto& s : g.seats) s->commandEvery = 2;
    ASSERT_TRUE(g.RunTo(400)) << c.seats << " seats";
    for (uint32_t i = 1; i < c.seats; ++i) EXPECT_EQ(LogOf(*g.seats[i]), LogOf(*g.seats[0])) << i;
    for (auto& s : g.seats) EXPECT_TRUE(s->drops.empty());
    if (c.loss > 0) {
      EXPECT_GT(g.hub.MessagesLost(), 0u);
    }
  }
}

TEST(NetMessages, SizesStopAtWhatArrived) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint32_t size;
    bool handled;
  };
  std::vector<uint8_t> record = Bytes(Rec(1, 0));
  std::vector<uint8_t> other = {7, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0};
  std::vector<uint8_t> otherZero = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> text = {0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0};
  const Case cases[] = {{record, 36, true}, {std::vector<uint8_t>(record.begin(), record.begin() + 20), 0, false},
                        {other, 12, false}, {otherZero, 0, false},
                        {text, 12, true},   {std::vector<uint8_t>(text.begin(), text.begin() + 11), 0, false}};
  for (const Case& c : cases) {
    bool handled = false;
    EXPECT_EQ(NetMessageSize(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &handled), c.size);
    EXPECT_EQ(handled, c.handled);
  }
}

}  // namespace
}  // namespace transport_test
