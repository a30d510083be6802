// The in-game command transport: each player's records in sequence in a
// receive window of 2,048 slots, the checksums of its synchronisation
// records, the resend requests for what went missing, the wait for silent
// players with their credit, and the step that executes one tick's records
// once every active player's records up to its next synchronisation record
// are there. Several transports may live in one process (tests, benchmarks);
// the game has one (transport_game.h).
//
// Arrivals may come on a carrier's receive thread. Records are stored there
// under the transport's lock; everything else that arrives and changes what
// the game thread uses (text lines, drop votes, players lost by the carrier,
// players that break the protocol) waits in a queue that the game thread
// empties at the start of its next synchronisation step, between ticks.
// A player leaves the game on every remaining machine in the same tick:
// a checksum mismatch is seen by both sides on the same record. Every other
// drop follows from votes, which travel as each voter's own records in its
// sequence, so every machine counts the same votes: once half the players
// still in the game vote a player out, the drop is cut at one place. Each
// machine that learns of a vote against a player (or loses it) stops
// running that player's records past those it holds and says how far it
// holds them, in a claim of its own; one machine (the decider: the lowest
// present player not itself voted out) waits for the claims of every player
// not voted out and cuts at the furthest, in a record of its own that names
// its voters. A cut is taken only when the votes it names are stored here;
// the victim's records up to the cut then run, and the drop with them, in
// the same tick everywhere. A decision no vote backs changes nothing.
// The victim cannot answer for its records any more, and its last ones may
// have reached some machines and not others: a machine that waits for a
// player asks it and, in turn, the other present players, who hand on the
// copies they hold; records up to a cut come from the machine that made it
// (or, when it is lost as well, another present player). Another player's
// records are taken only from a machine this one asked, while the wait
// they were asked for lasts, and a cut player's only up to its cut. A cut
// whose drop record lies past its maker's own cut never executes anywhere:
// it is void, and the drop is decided again.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "game/commands/command_record.h"
#include "game/commands/transport/net_carrier.h"

inline constexpr uint32_t NET_WINDOW_SLOTS = 2048;
inline constexpr uint32_t NET_HISTORY_SIZE = 64;
inline constexpr uint32_t NET_LEAD = 6;
inline constexpr uint32_t NET_RESEND_AFTER_MS = 700;
inline constexpr uint32_t NET_PAGE_AFTER_MS = 1000;
// A gap's one resend request asked again when neither the records nor an
// answer came back this long after it (the request or its answer was lost).
inline constexpr uint32_t NET_GAP_RETRY_MS = 150;
inline constexpr int32_t NET_CREDIT_START = 25000;
inline constexpr int32_t NET_CREDIT_CAP = 40000;
inline constexpr int32_t NET_CREDIT_PER_SYNC = 10;
inline constexpr uint32_t NET_ALL_SEQUENCES = 0xFFFFFFFF;
// Argument 1 of a drop record: 0 a checksum notice (argument 4 the player
// it is sent to; naming the sender itself, the sender drops out), 1 a vote
// (argument 4 the players voted out), 2 a drop: from the decider, the cut
// (argument 2 the victim, argument 3 the victim's last record that is
// executed, argument 4 the voters that back it); in the victim's own name
// (argument 2 the sender), the drop itself, which the transport executes at
// the cut; 3 a claim (argument 2 the player voted out, argument 3 the last
// of its records the claimer holds and may have run).
inline constexpr uint32_t DROP_NOTICE = 0, DROP_VOTE = 1, DROP_DECIDED = 2, DROP_CLAIM = 3;

inline constexpr int32_t PLAYER_HUMAN = 0, PLAYER_COMPUTER = 1, PLAYER_OBSERVER = 2, PLAYER_GONE = 20;

// A command record of the transport's own making: kind 1, length 36.
CommandRecord NetRecord(uint32_t sequence, uint32_t player, uint32_t code, uint32_t a1 = 0, uint32_t a2 = 0,
                        uint32_t a3 = 0, uint32_t a4 = 0);

struct NetCommandWindow {
  uint8_t slots[NET_WINDOW_SLOTS][COMMAND_RECORD_SIZE];
  uint32_t received[NET_WINDOW_SLOTS];
  uint32_t nextExpected;
  uint32_t readIndex;
  uint8_t resendPending;
};

// What the transport asks of the machine it runs on. The game's machine is
// the game's state (transport_game.cpp); tests give small worlds of their own.
class NetMachine {
 public:
  virtual ~NetMachine() = default;
  virtual uint32_t Now() = 0;
  virtual uint32_t LocalPlayer() = 0;
  // 0 human, 1 computer, 2 observer, 20 none or gone.
  virtual int32_t PlayerType(uint32_t p) = 0;
  virtual bool Multiplayer() = 0;
  // The local records stored and the first of them not yet sent.
  virtual uint32_t& LocalCommandCount() = 0;
  virtual uint32_t& LocalSentCount() = 0;
  // Issues the local synchronisation record (through the transport's Issue).
  virtual void IssueSync() = 0;
  // Runs one record through the command table.
  virtual void Execute(const CommandRecord& record) = 0;
  // A record taken for execution, or none (nullptr), for the replay.
  virtual void RecordReplay(const CommandRecord* record) { (void)record; }
  // A record the replay must hold although no window held it: a drop that
  // this machine made by itself in this tick.
  virtual void RecordReplayExtra(const CommandRecord& record) { (void)record; }
  virtual void ReplayStart() {}
  // Replay playback: true while a replay plays; its feed replaces the windows.
  virtual bool ReplayPlaying() { return false; }
  virtual bool ReplayFeed() { return true; }
  virtual void WaitingPageOpen() {}
  virtual void WaitingPageClose() {}
  // A text line's body (after its kind word), checked to lie inside what came.
  virtual void TextLine(const uint8_t* body, uint32_t size) { (void)body, (void)size; }
  // A player the carrier lost: its connection is gone.
  virtual void ConnectionClear(uint32_t p) { (void)p; }
  // The timeouts' reset also resets the votes and pauses of the commands.
  virtual void TimeoutsReset() {}
};

class NetTransport {
 public:
  NetTransport(NetMachine& machine, std::recursive_mutex& lock) : machine_(machine), lock_(lock) {}
  NetTransport(const NetTransport&) = delete;
  NetTransport& operator=(const NetTransport&) = delete;

  void SetCarrier(NetCarrier* carrier) { carrier_ = carrier; }
  NetCarrier* Carrier() const { return carrier_; }

  // Before a game: windows and checksum histories emptied, sequences 0.
  void WindowsClear();
  // WindowsClear and the replay recording started.
  void WindowsReset();
  // A lead of six: every player's window holds six empty synchronisation
  // records, so that a command issued now runs six ticks on. Records that
  // came since WindowsClear keep their place and their checksums.
  void WindowsPrime();
  void TimeoutsReset();
  void SetLead(uint32_t lead) { lead_ = lead; }
  uint32_t Lead() const { return lead_; }

  // Stores one record (arriving or issued).
  void WindowStore(const CommandRecord& record);
  // The next record of player p, or false.
  bool WindowTake(uint32_t p, CommandRecord* out);
  // A local record numbered with the own window's next sequence, stored
  // and counted (what SendCommand does in the game).
  void Issue(CommandRecord record);
  // The local records not yet sent go out.
  void SendUnsent();

  // The step of a frame when a tick is due: true when the tick's records
  // have executed and the world may step.
  bool TickSync();
  bool SyncReady();
  // The synchronisation record of player p has executed.
  void SyncCommand(const CommandRecord& record);

  int32_t SendAll(const void* data, uint32_t size);
  int32_t SendText(const void* data, uint32_t size) { return SendAll(data, size); }
  int32_t SendTo(const void* data, uint32_t size, uint32_t p);
  int32_t SendRange(uint32_t first, uint32_t last);
  int32_t ResendRange(uint32_t first, uint32_t last, uint32_t p);
  void RequestResend(uint32_t p, uint32_t first, uint32_t last);

  // One arrival of `size` bytes from player `from` (any thread): every
  // message in it is checked and handled in order.
  void Dispatch(const uint8_t* data, uint32_t size, uint32_t from);
  // The carrier lost player p (any thread).
  void PlayerLost(uint32_t p);

  // Empties the arrivals' queue (the game thread, between ticks); TickSync
  // does this first.
  void DrainArrivals();

  // This machine waits for p and p's credit is used up.
  bool WaitingAtNoCredit(uint32_t p);
  // The local player votes the players of `mask` out: a record of its own,
  // sent at once (the game thread).
  void Vote(uint32_t mask);
  // The players that p's stored votes name (bit n = player n).
  uint32_t VotedBy(uint32_t p);
  // The lowest present player other than `victim` not voted out (8 when
  // none).
  uint32_t Decider(uint32_t victim);

  // For tests and the runner.
  const NetCommandWindow& Window(uint32_t p) const { return windows_[p]; }
  uint32_t HistoryCount(uint32_t p) const { return historyCount_[p]; }
  int32_t Credit(uint32_t p) const { return credit_[p]; }
  bool PageOpen() const { return pageOpen_; }
  // Player p is cut, after its record `*last`.
  bool Cut(uint32_t p, uint32_t* last) {
    std::lock_guard guard(lock_);
    if (p >= 8 || !cut_[p]) return false;
    *last = cutLast_[p];
    return true;
  }
  bool Waited(uint32_t p);
  struct Counts {
    uint64_t stored = 0, duplicates = 0, outOfWindow = 0, strangers = 0, falseSender = 0, malformed = 0;
    uint64_t resendRequests = 0, nothingNewer = 0, relayed = 0, historyOverflow = 0, noticesIgnored = 0, textLines = 0;
    uint64_t lateRelays = 0;
    uint64_t bytesSent = 0, sends = 0;
  };
  Counts counts() const {
    std::lock_guard guard(lock_);
    return counts_;
  }

 private:
  struct Arrival {
    enum Kind { kText, kLost } kind;
    uint32_t player;
    std::vector<uint8_t> bytes;
  };
  bool Active(uint32_t p) { return p < 8 && machine_.PlayerType(p) != PLAYER_COMPUTER && machine_.PlayerType(p) != PLAYER_GONE; }
  bool CutDone(uint32_t p) const { return cut_[p] && windows_[p].readIndex > cutLast_[p]; }
  void StoreLocked(const uint8_t* record, uint32_t length);
  void HandleRecord(const CommandRecord& r, uint32_t from);
  void Queue(Arrival arrival);
  int32_t SendMask(uint32_t mask, const void* data, uint32_t size);
  uint32_t OthersMask();
  void WaitingStep(uint32_t now);
  // The machine to ask for player c's records besides c: for a cut player
  // the cut's maker while present; else the next present player, not cut,
  // other than c and this machine, in turn (8 when none). The game thread
  // only (reads the player types).
  uint32_t RelayFor(uint32_t c);
  // Asks `relay` for player c's records from `first` on.
  void AskRelay(uint32_t c, uint32_t first, uint32_t relay);
  // Sends `to` one counted request for player `about`'s records first .. last.
  void SendResendRequest(uint32_t about, uint32_t first, uint32_t last, uint32_t to);
  // A relay's answer: player c's stored records first .. last, up to c's
  // cut, to player `to`.
  void RelayRange(uint32_t c, uint32_t first, uint32_t last, uint32_t to);
  // A cut of player x was stored: cuts x made in records past it are void.
  void VoidCutsBy(uint32_t x);
  // A record of p stored in sequence: votes, claims and leaves are counted.
  void NoteInSequence(uint32_t p, uint32_t s, const CommandRecord& at);
  // The players at the game's first tick, once (the game thread).
  void TakeMembers();
  // The players still in the game as the stored records tell (those at the
  // start less those whose leave is stored).
  uint32_t Members();
  // Enough stored votes name c.
  bool Condemned(uint32_t c);
  // The stored decisions whose votes are all here become cuts.
  void TryCuts();
  void ApplyCut(uint32_t maker, uint32_t s, uint32_t victim, uint32_t last);
  // The claims, votes and decisions this machine owes (the game thread).
  void DecideDue();
  // Player p's next synchronisation record lies at or before `last`.
  bool SyncWithin(uint32_t p, uint32_t last);

  NetMachine& machine_;
  std::recursive_mutex& lock_;
  NetCarrier* carrier_ = nullptr;
  NetCommandWindow windows_[8] = {};
  uint32_t history_[8][NET_HISTORY_SIZE] = {};
  uint32_t historyCount_[8] = {};
  uint32_t lead_ = 0;
  uint32_t lastHeard_[8] = {};
  uint32_t resendTimer_[8] = {};
  uint32_t gapAskedAt_[8] = {};
  int32_t credit_[8] = {};
  uint8_t syncDone_[8] = {};
  uint32_t waitStart_ = 0;
  bool waitBegins_ = true;
  bool tickDone_ = true;
  bool pageOpen_ = false;
  // A decided drop: the victim's records run up to cutLast_ and no further.
  bool cut_[8] = {};
  uint32_t cutLast_[8] = {};
  // Who made each cut, in which of its records; the machines asked for each
  // player's records (a mask), and the last asked.
  uint32_t cutBy_[8] = {};
  uint32_t cutSequence_[8] = {};
  uint32_t asked_[8] = {};
  // Every machine ever asked for each player's records in this game (its
  // answers may still come after the wait ended).
  uint32_t askedEver_[8] = {};
  uint32_t relay_[8] = {};
  // Players the carrier lost (the game thread).
  bool lost_[8] = {};
  // What the records stored in sequence tell: whom each player voted out
  // (every vote it ever stored, until the victim's cut), whose leave is
  // stored, who acknowledged this machine's own leave, each claim
  // (claims_[claimer][victim]) and who claimed; the players at the game's
  // start.
  uint32_t votedFor_[8] = {};
  uint32_t leftStored_ = 0;
  uint32_t ackedOwnLeave_ = 0;
  uint32_t claims_[8][8] = {};
  uint32_t claimedBy_[8] = {};
  uint32_t startMembers_ = 0;
  bool membersTaken_ = false;
  // Decisions stored whose votes are not all here yet.
  struct Decision {
    uint32_t maker, sequence, victim, last, voters;
  };
  std::vector<Decision> pending_;
  // This machine's own claim (it runs none of the player's records past
  // it until the cut is known), its decision made, the drop executed.
  bool frozen_[8] = {};
  uint32_t freezeAt_[8] = {};
  bool proposed_[8] = {};
  bool dropDone_[8] = {};
  std::mutex queueLock_;
  std::deque<Arrival> arrivals_;
  Counts counts_;
};
