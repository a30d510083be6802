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
// a checksum mismatch is seen by both sides on the same record; every other
// drop goes through one machine (the decider: the lowest present player
// other than the victim), which issues the drop as one of its own records,
// naming the victim's last record that every machine executes first.
// The victim cannot answer for its records any more, and its last ones may
// have reached some machines and not others: a machine that waits for a
// player asks it and, in turn, the other present players, who hand on the
// copies they hold; records up to a cut come from the machine that made it
// (or, when it is lost as well, another present player). Another player's
// records are taken only from a machine this one asked, and a cut player's
// only up to its cut. A cut whose drop record lies past its maker's own cut
// never executes anywhere: it is void, and the drop is decided again.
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
// it is sent to; naming the sender itself, the sender drops out), 1 a vote,
// 2 a drop that one machine decided for all (argument 2 the victim,
// argument 3 the victim's last record that is executed).
inline constexpr uint32_t DROP_NOTICE = 0, DROP_VOTE = 1, DROP_DECIDED = 2;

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
  // A drop of `victim` that every machine is to make: issued here when this
  // machine is the decider, else left to the decider.
  void DecideDrop(uint32_t victim);
  // The lowest present player other than `victim` (8 when none).
  uint32_t Decider(uint32_t victim);

  // For tests and the runner.
  const NetCommandWindow& Window(uint32_t p) const { return windows_[p]; }
  uint32_t HistoryCount(uint32_t p) const { return historyCount_[p]; }
  int32_t Credit(uint32_t p) const { return credit_[p]; }
  bool PageOpen() const { return pageOpen_; }
  bool Waited(uint32_t p);
  struct Counts {
    uint64_t stored = 0, duplicates = 0, outOfWindow = 0, strangers = 0, falseSender = 0, malformed = 0;
    uint64_t resendRequests = 0, nothingNewer = 0, relayed = 0, historyOverflow = 0, noticesIgnored = 0, textLines = 0;
    uint64_t bytesSent = 0, sends = 0;
  };
  Counts counts() const {
    std::lock_guard guard(lock_);
    return counts_;
  }

 private:
  struct Arrival {
    enum Kind { kText, kDrop, kLost } kind;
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
  uint32_t relay_[8] = {};
  // Players the carrier lost (the game thread).
  bool lost_[8] = {};
  std::mutex queueLock_;
  std::deque<Arrival> arrivals_;
  Counts counts_;
};
